-- The one routine that writes journals.

create type DBA.JournalHead as (SiteID text, Sys integer, TrNo text, EntityID text, PeriodID integer, TrDate date);

-- An amount of a document, from one account to another. A side that is work in process names its order.
create type DBA.JournalEntry as (
    SiteID text, Sys integer, Amount numeric,
    DebitAccount integer, DebitOrder text, CreditAccount integer, CreditOrder text);

-- The lines that entries make in the journals of their heads. Entries have two sides, so every journal balances. A
-- negative amount swaps the sides, an account that is not set falls to the entity's system error account, and like
-- lines are added up. Posting writes them, and the books' check compares the journals with them.
create function DBA.JournalLines(p_Heads DBA.JournalHead[], p_Entries DBA.JournalEntry[])
returns table (SiteID text, Sys integer, EntityID text, IsCredit boolean, COAID integer, OrderNo text, Amount numeric)
language sql stable as $$
    select h.SiteID, h.Sys, h.EntityID, s.Amount < 0, coalesce(s.Account, n.ErrorCOAID), s.OrderNo, sum(s.Amount)
    from unnest(p_Heads) h
    join DBA.QZENTITY n using (EntityID)
    join unnest(p_Entries) e using (SiteID, Sys)
    cross join lateral (values (e.DebitAccount, e.DebitOrder, e.Amount), (e.CreditAccount, e.CreditOrder, -e.Amount))
        s (Account, OrderNo, Amount)
    where e.Amount <> 0
    group by 1, 2, 3, 4, 5, 6
$$;

-- Writes a journal for each head, of the lines that its entries make.
create function DBA.WriteJournals(p_Source text, p_Heads DBA.JournalHead[], p_Entries DBA.JournalEntry[],
                                  p_BatchID text, p_JournalType text) returns void
language plpgsql set plan_cache_mode = force_custom_plan as $$
declare
    v_Login constant text := CurrentLogin();
begin
    if not exists (select from GLBATCH b
                   where b.BatchID = p_BatchID
                     and (IsOwner() or exists (select from GLBATCHUSERS
                                               where (BatchID, LoginID) = (b.BatchID, v_Login)))) then
        perform Refuse('BatchNotAllowed', p_BatchID);
    end if;

    with journal as (
        insert into GLTRHDR (Source, SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, BatchID, JournalType, Added_by)
        select p_Source, SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, p_BatchID, p_JournalType, v_Login
        from unnest(p_Heads)
        returning JournalID, SiteID, Sys, EntityID)
    insert into GLTRDTL (JournalID, LineNo, COAID, OrderNo, Debit, Credit)
    select j.JournalID, row_number() over (partition by j.JournalID order by l.IsCredit, l.COAID, l.OrderNo), l.COAID,
           l.OrderNo, greatest(l.Amount, 0), greatest(-l.Amount, 0)
    from journal j
    join JournalLines(p_Heads, p_Entries) l on (l.SiteID, l.Sys, l.EntityID) = (j.SiteID, j.Sys, j.EntityID);
end
$$;

-- What the journals have left in an order's work in process.
create function DBA.WorkInProcess(p_OrderNo text) returns numeric
language plpgsql stable security definer set search_path from current as $$
begin
    return (select coalesce(sum(Debit - Credit), 0) from GLTRDTL where OrderNo = p_OrderNo);
end
$$;
