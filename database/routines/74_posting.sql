-- Posting and unposting inventory documents (source IN), hours (HA) and closed orders (ORD). One document and a batch
-- go through the same set-based routines: the first is told why it was refused, the second leaves such documents out.

-- Everything that can be posted. NotReady is what its own kind has against posting it, Held against unposting it.
-- An order is posted in the period, and on the day, that it was closed. It has no hold on its transfers, which stay
-- out of work in process: the wizards post them after the orders, and take them back out first.
create view DBA.LedgerDocument as
select 'IN'::text Source, SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, Approved, Posted, Void_,
       case when Mf = 0 then 'NotManufacturing'::DBA.Reason
            when Mf = 1 and TransCode <> 20 and OrderNo is null then 'NoSuchOrder'
            when TransCode = 5 and (select bool_or(m.Approved = 0)
                                    from DBA.MF_MCHTransDtl l join DBA.MF_MCHTransHdr m using (SiteID, Sys)
                                    where l.TrNoRcp = h.TrNo) then 'MachineUsageNotApproved'
       end NotReady,
       (select 'OrderPosted'::DBA.Reason from DBA.OrdersOf('IN', h.SiteID, h.Sys) r
        where h.TransCode <> 20 and (select Posted from DBA.MF_OrderHdr where TrNo = r.OrderNo) = 1 limit 1) Held
from DBA.INTransHdr h
union all
select 'HA', SiteID, Sys, TrNo, EntityID, PeriodID, TrDate, Approved, Posted, Void_,
       case when OrderNo is null then 'NoSuchOrder'::DBA.Reason end,
       (select 'OrderPosted'::DBA.Reason from DBA.MF_OrderHdr where TrNo = h.OrderNo and Posted = 1)
from DBA.MF_HATransHdr h
union all
select 'ORD', SiteID, Sys, TrNo, EntityID,
       coalesce((select PeriodID from DBA.QZPeriod where o.Date_Closed between StartDate and EndDate), PeriodID),
       Date_Closed, Approved, Posted, Void_,
       case when Status <> 5 then 'OrderNotClosed'::DBA.Reason
            when (select bool_or(not Settled) from DBA.OrderDocument where OrderNo = o.TrNo) then 'DocumentsNotPosted'
            -- Its variance would stay in the order-variance account, since the period's allocation leaves it out.
            when exists (select from DBA.MF_ORDERVARALLOCATIONPREPOST a join DBA.QZPeriod p using (PeriodID)
                         where a.Posted = 1 and o.Date_Closed between p.StartDate and p.EndDate)
                then 'PeriodAllocated'
       end,
       (select 'AllocationPosted'::DBA.Reason
        from DBA.MF_OrderVarAllocationPrePostDtl d
        join DBA.MF_ORDERVARALLOCATIONPREPOST a using (PeriodID, CrAcc, DbAcc, Type_)
        where d.TrNo = o.TrNo and a.Posted = 1 limit 1)
from DBA.MF_OrderHdr o;

-- Why each of them cannot be posted, and why not unposted; null where it can.
create view DBA.PostingState as
select d.Source, d.SiteID, d.Sys, d.TrNo, d.EntityID, d.PeriodID, coalesce(d.TrDate, p.EndDate) TrDate,
       case when d.Void_ = 1 then 'Void'::DBA.Reason
            when d.Posted = 1 then 'Posted'
            when d.Approved = 0 then 'NotApproved'
            when d.TrNo is null or d.TrNo like ':%' then 'Provisional'
            when p.Status in (1, 2) or p.GL_Status <> 0 then 'PeriodClosed'
            when e.ErrorCOAID is null then 'NoErrorAccount'
            else d.NotReady
       end CannotPost,
       case when d.Posted = 0 then 'NotPosted'::DBA.Reason
            when p.Status <> 0 or p.GL_Status <> 0 then 'PeriodClosed'
            when (select j.Posted from DBA.GLTRHDR j
                  where (j.Source, j.Sys, j.SiteID) = (d.Source, d.Sys, d.SiteID)) = 1
                then 'JournalPosted'
            else d.Held
       end CannotUnpost
from DBA.LedgerDocument d
join DBA.QZPeriod p using (PeriodID)
join DBA.QZENTITY e using (EntityID);

create function DBA.KindOfSource(p_Source text) returns text
language sql immutable
return case p_Source when 'HA' then 'MFH' when 'ORD' then 'MFO' else p_Source end;

-- The posting table.
create function DBA.EntriesOf(p_Source text, p_Heads DBA.JournalHead[]) returns DBA.JournalEntry[]
language plpgsql stable set plan_cache_mode = force_custom_plan as $$
begin
    if p_Source = 'IN' then
        -- A receipt is an issue with the sides swapped, and a transfer stays in the stock account.
        return array(
            select (SiteID, Sys, sum(Amount), DebitAccount, DebitOrder, StockCOAID, null)::JournalEntry
            from (select SiteID, Sys, i.StockCOAID,
                         case d.TransCode when 5 then -1 else 1 end * round(d.Qty * d.COGSUnit, 4) Amount,
                         case d.TransCode when 21 then i.StockCOAID else e.WipCOAID end DebitAccount,
                         case when d.TransCode = 21 then null when h.Mf = 3 then d.ROTNo else h.OrderNo end DebitOrder
                  from unnest(p_Heads) k
                  join QZENTITY e using (EntityID)
                  join INTransHdr h using (SiteID, Sys)
                  join INTransDtl d using (SiteID, Sys)
                  join INItem i on i.ItemID = d.ItemID) l
            group by SiteID, Sys, DebitAccount, DebitOrder, StockCOAID, Amount < 0);
    elsif p_Source = 'HA' then
        return array(select (SiteID, Sys, d.Cost, e.WipCOAID, d.OrderNo, e.AppliedCOAID, null)::JournalEntry
                     from unnest(p_Heads) k join QZENTITY e using (EntityID) join MF_HATransDtl d using (SiteID, Sys));
    end if;
    -- An order's work in process is cleared wherever it was put. That may be another entity's account, or the error
    -- account from before this one was set. What the order's own journal clears is left out, so that the same entries
    -- come out once it is posted.
    return array(
        select (k.SiteID, k.Sys, sum(l.Debit - l.Credit), e.VarianceCOAID, null, l.COAID, k.TrNo)::JournalEntry
        from unnest(p_Heads) k
        join QZENTITY e using (EntityID)
        join GLTRDTL l on l.OrderNo = k.TrNo
        join GLTRHDR j on j.JournalID = l.JournalID
        where not (j.Source = 'ORD' and (j.SiteID, j.Sys) = (k.SiteID, k.Sys))
        group by k.SiteID, k.Sys, k.TrNo, e.VarianceCOAID, l.COAID);
end
$$;

-- Locks what may forbid posting the locked documents: for orders, the periods they were closed in, against their
-- allocation being posted meanwhile. The allocation locks its period more strongly, and so waits for the orders.
create function DBA.LockForPosting(p_Source text, p_Keys DBA.DocumentKey[]) returns void
language plpgsql set plan_cache_mode = force_custom_plan as $$
begin
    if p_Source = 'ORD' then
        perform RequireReadCommitted();
        perform from QZPeriod p
        where exists (select from unnest(p_Keys) k join MF_OrderHdr o using (SiteID, Sys)
                      where o.Date_Closed between p.StartDate and p.EndDate)
        order by PeriodID for share;
    end if;
end
$$;

-- Posts those of the locked documents that can be posted.
create function DBA.PostDocuments(p_Source text, p_Keys DBA.DocumentKey[], p_BatchID text) returns void
language plpgsql set plan_cache_mode = force_custom_plan as $$
declare
    v_Heads JournalHead[];
    v_Entries JournalEntry[];
begin
    perform LockForPosting(p_Source, p_Keys);
    v_Heads := array(select (SiteID, Sys, s.TrNo, s.EntityID, s.PeriodID, s.TrDate)::JournalHead
                     from unnest(p_Keys) k join PostingState s using (SiteID, Sys)
                     where s.Source = p_Source and s.CannotPost is null order by SiteID, Sys);
    v_Entries := EntriesOf(p_Source, v_Heads);
    perform WriteJournals(p_Source, v_Heads, v_Entries, p_BatchID, '');
    if p_Source = 'ORD' then
        -- A posted order's documents are all posted and stay as they are, so what it cost is final: the
        -- recalculation leaves it alone from now on.
        update MF_OrderHdr o set Posted = 1, Status = 6, Variance = v.Amount,
                                 MaterialCost = c.Material, ConversionCost = c.Conversion, ReceivedValue = c.Received
        from (select SiteID, Sys, coalesce(sum(Amount), 0) Amount
              from unnest(v_Heads) k left join unnest(v_Entries) e using (SiteID, Sys) group by SiteID, Sys) v,
             OrderCosts(array(select TrNo from unnest(v_Heads)), 'infinity') c
        where (o.SiteID, o.Sys) = (v.SiteID, v.Sys) and o.TrNo = c.OrderNo;
    else
        execute format('update %s h set Posted = 1 from unnest($1) k where (h.SiteID, h.Sys) = (k.SiteID, k.Sys)',
                       HeaderTable(KindOfSource(p_Source))) using v_Heads;
    end if;
end
$$;

-- Locks what may forbid unposting the locked documents: their orders, only against being posted meanwhile, or for
-- orders the periods whose allocation they are part of; and their journals, which the ledger may be posting.
create function DBA.LockForUnposting(p_Source text, p_Keys DBA.DocumentKey[]) returns void
language plpgsql set plan_cache_mode = force_custom_plan as $$
begin
    if p_Source = 'ORD' then
        perform RequireReadCommitted();
        perform from QZPeriod
        where PeriodID in (select d.PeriodID from unnest(p_Keys) k join LedgerDocument d using (SiteID, Sys)
                           where d.Source = 'ORD')
        order by PeriodID for no key update;
    else
        perform from MF_OrderHdr
        where TrNo in (select r.OrderNo from unnest(p_Keys) k, OrdersOf(KindOfSource(p_Source), k.SiteID, k.Sys) r)
        order by TrNo for key share;
    end if;
    perform from GLTRHDR j join unnest(p_Keys) k using (SiteID, Sys) where j.Source = p_Source for update of j;
end
$$;

-- Unposts those of the locked documents that can be unposted. An order takes its period's unposted allocation with it.
create function DBA.UnpostDocuments(p_Source text, p_Keys DBA.DocumentKey[]) returns void
language plpgsql set plan_cache_mode = force_custom_plan as $$
declare
    v_Heads JournalHead[];
begin
    perform LockForUnposting(p_Source, p_Keys);
    v_Heads := array(select (SiteID, Sys, s.TrNo, s.EntityID, s.PeriodID, s.TrDate)::JournalHead
                     from unnest(p_Keys) k join PostingState s using (SiteID, Sys)
                     where s.Source = p_Source and s.CannotUnpost is null);

    delete from GLTRHDR j using unnest(v_Heads) k where (j.Source, j.SiteID, j.Sys) = (p_Source, k.SiteID, k.Sys);
    if p_Source = 'ORD' then
        delete from MF_ORDERVARALLOCATIONPREPOST
        where Posted = 0 and PeriodID in (select PeriodID from unnest(v_Heads));
        update MF_OrderHdr o set Posted = 0, Status = 5, Variance = 0
        from unnest(v_Heads) k where (o.SiteID, o.Sys) = (k.SiteID, k.Sys);
    else
        execute format('update %s h set Posted = 0 from unnest($1) k where (h.SiteID, h.Sys) = (k.SiteID, k.Sys)',
                       HeaderTable(KindOfSource(p_Source))) using v_Heads;
    end if;
end
$$;

-- Posts one document, or says why not.
create function DBA.PostOne(p_Source text, p_SiteID text, p_Sys integer, p_BatchID text) returns void
language plpgsql as $$
begin
    perform RequireRight(case p_Source when 'IN' then 'MF_Posting' when 'HA' then 'MF_HAPosting' else 'MF_OrderPosting' end,
                         case p_Source when 'IN' then InventoryKind(p_SiteID, p_Sys) else '' end);
    perform LockDocument(KindOfSource(p_Source), p_SiteID, p_Sys);
    -- Only this stronger lock waits for those who are unposting one of the order's documents.
    perform from MF_OrderHdr where p_Source = 'ORD' and (SiteID, Sys) = (p_SiteID, p_Sys) for update;
    perform LockForPosting(p_Source, array[(p_SiteID, p_Sys)::DocumentKey]);
    perform Refuse(CannotPost, TrNo) from PostingState where (Source, SiteID, Sys) = (p_Source, p_SiteID, p_Sys);
    perform PostDocuments(p_Source, array[(p_SiteID, p_Sys)::DocumentKey], p_BatchID);
end
$$;

-- Posts an approved inventory document to a batch.
create function DBA.MF_Posting(p_SiteID text, p_Sys integer, p_BatchID text) returns void
language sql security definer set search_path from current
return DBA.PostOne('IN', p_SiteID, p_Sys, p_BatchID);

-- Posts an approved hours document to a batch.
create function DBA.MF_HAPosting(p_SiteID text, p_Sys integer, p_BatchID text) returns void
language sql security definer set search_path from current
return DBA.PostOne('HA', p_SiteID, p_Sys, p_BatchID);

-- Posts a closed order, all of whose documents are settled: what is left in its work in process is its variance.
create function DBA.MF_OrderPosting(p_SiteID text, p_Sys integer, p_BatchID text) returns void
language sql security definer set search_path from current
return DBA.PostOne('ORD', p_SiteID, p_Sys, p_BatchID);

-- Removes the journal of one document of source IN, HA or ORD, or says why not.
create function DBA.MF_UnPosting(p_SiteID text, p_Sys integer, p_Source text) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Key constant DocumentKey[] := array[(p_SiteID, p_Sys)::DocumentKey];
begin
    perform RequireRight('MF_UnPosting', case p_Source when 'IN' then InventoryKind(p_SiteID, p_Sys)
                                                       when 'HA' then 'Hours' when 'ORD' then 'Order' end);
    if p_Source not in ('IN', 'HA', 'ORD') then
        perform Refuse('NoSuchKind', p_Source);
    end if;
    perform LockDocument(KindOfSource(p_Source), p_SiteID, p_Sys);
    perform LockForUnposting(p_Source, v_Key);
    perform Refuse(CannotUnpost, TrNo) from PostingState where (Source, SiteID, Sys) = (p_Source, p_SiteID, p_Sys);
    perform UnpostDocuments(p_Source, v_Key);
end
$$;
