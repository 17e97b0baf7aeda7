-- The one routine that writes journals.

create type DBA.JournalHead as (SiteID text, Sys integer, TrNo text, EntityID text, PeriodID integer, TrDate date);

-- An amount of a document, from one account to another. A side that is work in process names its order.
create type DBA.JournalEntry as (
    SiteID text, Sys integer, Amount numeric,
    DebitAccount integer, DebitOrder text, CreditAccount integer, CreditOrder text);

-- Writes a journal for each head. Entries have two sides, so every journal balances. A negative amount swaps the sides,
-- an account that is not set falls to the entity's system error account, and like lines are added up.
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
        returning JournalID, SiteID, Sys, EntityID),
    line as (
        select j.JournalID, s.Amount < 0 IsCredit, coalesce(s.Account, n.ErrorCOAID) COAID, s.OrderNo,
               sum(s.Amount) Amount
        from journal j
        join QZENTITY n using (EntityID)
        join unnest(p_Entries) e using (SiteID, Sys)
        cross join lateral (values (e.DebitAccount, e.DebitOrder, e.Amount),
                                   (e.CreditAccount, e.CreditOrder, -e.Amount))
            s (Account, OrderNo, Amount)
        where e.Amount <> 0
        group by 1, 2, 3, 4)
    insert into GLTRDTL (JournalID, LineNo, COAID, OrderNo, Debit, Credit)
    select JournalID, row_number() over (partition by JournalID order by IsCredit, COAID, OrderNo), COAID, OrderNo,
           greatest(Amount, 0), greatest(-Amount, 0)
    from line;
end
$$;

-- What the journals have left in an order's work in process.
create function DBA.WorkInProcess(p_OrderNo text) returns numeric
language plpgsql stable security definer set search_path from current as $$
begin
    return (select coalesce(sum(Debit - Credit), 0) from GLTRDTL where OrderNo = p_OrderNo);
end
$$;
