-- Allocating a period's order variance to stock and to cost of goods sold.

-- Month end rests on locks, and on seeing what was posted by the time a lock is had: an order posted into a period
-- just allocated, or an allocation posted past an order just posted, would otherwise go unnoticed. A transaction that
-- keeps an older view of the books, as REPEATABLE READ and SERIALIZABLE do, is refused before it reads anything.
create function DBA.RequireReadCommitted() returns void
language plpgsql stable as $$
begin
    if current_setting('transaction_isolation') <> 'read committed' then
        perform Refuse('NotReadCommitted');
    end if;
end
$$;

-- Locks a period, which stands for its allocation, and returns it.
create function DBA.LockPeriod(p_PeriodID integer) returns DBA.QZPeriod
language plpgsql as $$
declare
    v_Period QZPeriod;
begin
    perform RequireReadCommitted();
    select * into v_Period from QZPeriod where PeriodID = p_PeriodID for no key update;
    if not found then
        perform Refuse('NoSuchPeriod', p_PeriodID::text);
    end if;
    return v_Period;
end
$$;

create function DBA.AllocationNumber(p_Period DBA.QZPeriod) returns text
language sql stable
return 'VAR' || to_char(p_Period.StartDate, 'YYMM');

-- The orders whose variance belongs to a period.
create function DBA.OrdersPostedIn(p_Period DBA.QZPeriod) returns setof DBA.MF_OrderHdr
language sql stable as $$
    select * from MF_OrderHdr where Posted = 1 and Date_Closed between p_Period.StartDate and p_Period.EndDate
$$;

-- Allocates the variance of the posted orders that were closed in the period, in place of an earlier unposted run.
-- Of each entity's product, the share that is still on hand in that entity's warehouses at the period's end goes to
-- stock (type 1) and the remainder to cost of goods sold (type 2), so no fraction is lost. Each order's share goes to
-- the accounts of its own entity.
create function DBA.MF_OrderVarianceAllocation(p_PeriodID integer) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Period QZPeriod;
begin
    -- Posting or unposting an order locks the order before its period, and each share of the allocation locks its
    -- order against removal. Taking the orders first, in the same order, keeps the two from deadlocking.
    perform RequireReadCommitted();
    perform RequireRight('MF_OrderVarianceAllocation');
    perform from MF_OrderHdr o join QZPeriod p on o.Date_Closed between p.StartDate and p.EndDate
    where p.PeriodID = p_PeriodID and o.Posted = 1 order by o.SiteID, o.Sys for key share of o;
    v_Period := LockPeriod(p_PeriodID);
    if exists (select from MF_ORDERVARALLOCATIONPREPOST where PeriodID = p_PeriodID and Posted = 1) then
        perform Refuse('AllocationPosted', v_Period.Description);
    end if;
    delete from MF_ORDERVARALLOCATIONPREPOST where PeriodID = p_PeriodID;

    with closed as (
        select TrNo, EntityID, ItemID, Variance,
               sum(InStockUnit(ItemID, UnitID, Qty_completed)) over (partition by EntityID, ItemID) Completed,
               (select coalesce(sum(b.EndQty), 0)
                from INITEMBALANCE b
                join INLOCATION l using (LocationID)
                join INWAREHOUSE w on w.ID = l.WarehouseID
                where (b.PeriodID, b.ItemID, w.EntityID) = (p_PeriodID, o.ItemID, o.EntityID)) OnHand
        from OrdersPostedIn(v_Period) o),
    split as (
        select *, case when Completed > 0 then round(Variance * greatest(least(OnHand, Completed), 0) / Completed, 4)
                       else 0 end ToStock
        from closed),
    share as (
        select s.TrNo, t.Type_, t.UseVar,
               coalesce(e.VarianceCOAID, e.ErrorCOAID) CrAcc, coalesce(t.Account, e.ErrorCOAID) DbAcc
        from split s
        join QZENTITY e using (EntityID)
        cross join lateral (values (1, e.StockVarianceCOAID, s.ToStock), (2, e.CogsCOAID, s.Variance - s.ToStock))
            t (Type_, Account, UseVar)
        where t.UseVar <> 0),
    totals as (
        insert into MF_ORDERVARALLOCATIONPREPOST (PeriodID, CrAcc, DbAcc, Type_, UseVar, RemarksCr, RemarksDb)
        select p_PeriodID, CrAcc, DbAcc, Type_, sum(UseVar), 'Order variance',
               case Type_ when 1 then 'Variance in stock' else 'Cost of goods sold' end
        from share group by CrAcc, DbAcc, Type_)
    insert into MF_OrderVarAllocationPrePostDtl (PeriodID, CrAcc, DbAcc, Type_, TrNo, UseVar)
    select p_PeriodID, CrAcc, DbAcc, Type_, TrNo, UseVar from share;
end
$$;

-- The head of an entity's journal of a period's allocation.
create function DBA.AllocationHead(p_SiteID text, p_Period DBA.QZPeriod, p_EntityID text) returns DBA.JournalHead
language sql stable
return (p_SiteID, p_Period.PeriodID, DBA.AllocationNumber(p_Period), p_EntityID, p_Period.PeriodID,
        p_Period.EndDate)::DBA.JournalHead;

-- What an entity's journal of a period's allocation holds: its orders' shares, an entry for each pair of accounts.
create function DBA.AllocationEntries(p_SiteID text, p_PeriodID integer, p_EntityID text) returns DBA.JournalEntry[]
language sql stable as $$
    select array(select (p_SiteID, p_PeriodID, sum(d.UseVar), d.DbAcc, null, d.CrAcc, null)::DBA.JournalEntry
                 from DBA.MF_OrderVarAllocationPrePostDtl d join DBA.MF_OrderHdr o using (TrNo)
                 where d.PeriodID = p_PeriodID and o.EntityID = p_EntityID
                 group by d.CrAcc, d.DbAcc, d.Type_)
$$;

-- Posts a period's whole allocation, while the period's ledger is open: each entity's orders make a journal of that
-- entity at the site, so that no entity's books carry another's accounts. The second argument is the entity at work,
-- which posts the others' shares too: a period is allocated, posted and unposted as one. The allocation must cover
-- every order, or the variance of one posted after the run would stay behind unnoticed.
create function DBA.MF_VarAllocationPost(p_SiteID text, text, p_PeriodID integer, p_JournalType text, p_BatchID text)
returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Period constant QZPeriod := LockPeriod(p_PeriodID);
    v_EntityID text;
begin
    perform RequireRight('MF_VarAllocationPost');
    if not exists (select from QZSite where SiteID = p_SiteID) then
        perform Refuse('NoSuchSite', p_SiteID);
    end if;
    perform Refuse(case when count(*) = 0 then 'NoAllocation'::Reason
                        when max(Posted) = 1 then 'AllocationPosted'
                        when v_Period.GL_Status <> 0 then 'PeriodClosed' end, v_Period.Description)
    from MF_ORDERVARALLOCATIONPREPOST where PeriodID = p_PeriodID;
    perform Refuse('AllocationOutdated', TrNo) from OrdersPostedIn(v_Period) o
    where Variance <> 0 and not exists (select from MF_OrderVarAllocationPrePostDtl where TrNo = o.TrNo);

    for v_EntityID in select distinct o.EntityID
                      from MF_OrderVarAllocationPrePostDtl d join MF_OrderHdr o using (TrNo)
                      where d.PeriodID = p_PeriodID order by 1 loop
        perform WriteJournals('VAR', array[AllocationHead(p_SiteID, v_Period, v_EntityID)],
                              AllocationEntries(p_SiteID, p_PeriodID, v_EntityID), p_BatchID, coalesce(p_JournalType, ''));
    end loop;
    update MF_ORDERVARALLOCATIONPREPOST set Posted = 1 where PeriodID = p_PeriodID;
end
$$;

-- Removes the journals of a period's allocation, every entity's, while the period's ledger is open and has posted
-- none of them.
create function DBA.MF_VarAllocationUnPost(p_PeriodID integer) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Period constant QZPeriod := LockPeriod(p_PeriodID);
begin
    perform RequireRight('MF_VarAllocationUnPost');
    perform Refuse(case when count(*) = 0 then 'NotPosted'::Reason
                        when v_Period.GL_Status <> 0 then 'PeriodClosed'
                        when max(Posted) = 1 then 'JournalPosted' end, AllocationNumber(v_Period))
    from (select Posted from GLTRHDR where (Source, Sys) = ('VAR', p_PeriodID) order by JournalID for update) j;

    delete from GLTRHDR where (Source, Sys) = ('VAR', p_PeriodID);
    update MF_ORDERVARALLOCATIONPREPOST set Posted = 0 where PeriodID = p_PeriodID;
end
$$;
