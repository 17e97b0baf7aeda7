-- Allocating a period's order variance to stock and to cost of goods sold.

-- Locks a period, which stands for its allocation, and returns it.
create function DBA.LockPeriod(p_PeriodID integer) returns DBA.QZPeriod
language plpgsql as $$
declare
    v_Period QZPeriod;
begin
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
-- Of each product, the share that is still on hand at the period's end goes to stock (type 1) and the remainder to cost
-- of goods sold (type 2), so no fraction is lost.
create function DBA.MF_OrderVarianceAllocation(p_PeriodID integer) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Period constant QZPeriod := LockPeriod(p_PeriodID);
begin
    perform RequireRight('MF_OrderVarianceAllocation');
    if exists (select from MF_ORDERVARALLOCATIONPREPOST where PeriodID = p_PeriodID and Posted = 1) then
        perform Refuse('AllocationPosted', v_Period.Description);
    end if;
    delete from MF_ORDERVARALLOCATIONPREPOST where PeriodID = p_PeriodID;

    with closed as (
        select TrNo, EntityID, ItemID, Variance,
               sum(InStockUnit(ItemID, UnitID, Qty_completed)) over (partition by ItemID) Completed,
               (select coalesce(sum(EndQty), 0) from INITEMBALANCE b
                where (b.PeriodID, b.ItemID) = (p_PeriodID, o.ItemID)) OnHand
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

-- Posts a period's allocation as one journal of the site and entity, while the period's ledger is open. It must cover
-- every order: the variance of one that was posted after the run would otherwise stay behind unnoticed.
create function DBA.MF_VarAllocationPost(p_SiteID text, p_EntityID text, p_PeriodID integer, p_JournalType text,
                                         p_BatchID text) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Period constant QZPeriod := LockPeriod(p_PeriodID);
begin
    perform RequireRight('MF_VarAllocationPost');
    perform Refuse(case when count(*) = 0 then 'NoAllocation'::Reason
                        when max(Posted) = 1 then 'AllocationPosted'
                        when v_Period.GL_Status <> 0 then 'PeriodClosed' end, v_Period.Description)
    from MF_ORDERVARALLOCATIONPREPOST where PeriodID = p_PeriodID;
    perform Refuse('AllocationOutdated', TrNo) from OrdersPostedIn(v_Period) o
    where Variance <> 0 and not exists (select from MF_OrderVarAllocationPrePostDtl where TrNo = o.TrNo);

    perform WriteJournals(
        'VAR',
        array[(p_SiteID, p_PeriodID, AllocationNumber(v_Period), p_EntityID, p_PeriodID,
               v_Period.EndDate)::JournalHead],
        array(select (p_SiteID, p_PeriodID, UseVar, DbAcc, null, CrAcc, null)::JournalEntry
              from MF_ORDERVARALLOCATIONPREPOST where PeriodID = p_PeriodID),
        p_BatchID, coalesce(p_JournalType, ''));
    update MF_ORDERVARALLOCATIONPREPOST set Posted = 1 where PeriodID = p_PeriodID;
end
$$;

-- Removes the journal of a period's allocation, while the period's ledger is open and has not posted it.
create function DBA.MF_VarAllocationUnPost(p_PeriodID integer) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Period constant QZPeriod := LockPeriod(p_PeriodID);
begin
    perform RequireRight('MF_VarAllocationUnPost');
    perform Refuse(case when count(*) = 0 then 'NotPosted'::Reason
                        when v_Period.GL_Status <> 0 then 'PeriodClosed'
                        when max(Posted) = 1 then 'JournalPosted' end, AllocationNumber(v_Period))
    from (select Posted from GLTRHDR where (Source, Sys) = ('VAR', p_PeriodID) for update) j;

    delete from GLTRHDR where (Source, Sys) = ('VAR', p_PeriodID);
    update MF_ORDERVARALLOCATIONPREPOST set Posted = 0 where PeriodID = p_PeriodID;
end
$$;
