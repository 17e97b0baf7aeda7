-- What must always hold. Each view returns the rows that offend, worked out afresh from the lines.

create view DBA.LiveLine as
select d.*, h.Mf, h.MfRet, h.Pos_, case h.Mf when 3 then d.ROTNo when 1 then h.OrderNo end ProductionOrder
from DBA.INTransDtl d join DBA.INTransHdr h using (SiteID, Sys)
where h.Void_ = 0 and DBA.IsPlaced(d);

create view DBA.StockFaults (Invariant, Offender) as
with moved as (
    select ItemID, LocationID, LocationID2, PeriodID, '' LotID, TransCode, Qty from DBA.LiveLine
    union all
    select d.ItemID, d.LocationID, d.LocationID2, d.PeriodID, l.LotID, d.TransCode, l.Qty
    from DBA.INTransLot l join DBA.LiveLine d using (SiteID, Sys, LineNo)),
net as (
    select ItemID, s.LocationID, LotID, PeriodID, sum(s.Qty) Qty
    from moved m
    cross join lateral (values (m.LocationID, case TransCode when 5 then m.Qty else -m.Qty end),
                               (m.LocationID2, case TransCode when 21 then m.Qty end)) s (LocationID, Qty)
    where s.Qty is not null group by 1, 2, 3, 4),
due as (
    select ItemID, LocationID, LotID, p.PeriodID, sum(Qty) EndQty
    from net join DBA.QZPeriod p on p.PeriodID >= net.PeriodID group by 1, 2, 3, 4),
kept as (
    select ItemID, LocationID, '' LotID, PeriodID, EndQty from DBA.INITEMBALANCE
    union all
    select ItemID, LocationID, LotID, PeriodID, EndQty from DBA.INLotBalance)
select 'a balance is the sum of its lines', concat_ws(' ', ItemID, LocationID, LotID, PeriodID, kept.EndQty, due.EndQty)
from kept full join due using (ItemID, LocationID, LotID, PeriodID)
where coalesce(kept.EndQty, 0) <> coalesce(due.EndQty, 0)
union all
select 'stock is negative only where allowed', concat_ws(' ', ItemID, LocationID, LotID, PeriodID, EndQty)
from kept join DBA.INLOCATION using (LocationID) where EndQty < 0 and AllowMinus = 0
union all
select 'a lot line is the sum of its lots', concat_ws(' ', SiteID, Sys, LineNo)
from DBA.INTransDtl d join DBA.INTransLot l using (SiteID, Sys, LineNo)
group by SiteID, Sys, LineNo, d.QT, d.Qty
having (d.QT, d.Qty) <> (sum(DBA.InUnit(l.ItemID, l.UnitID, d.UnitID, l.QT)), sum(l.Qty))
union all
-- Where an item is kept by lot, what an entered document moves is counted by lot too.
select 'a line of an item kept by lot has its lots', concat_ws(' ', h.TrNo, d.LineNo, d.ItemID, d.LocationID)
from DBA.LiveLine d
join DBA.INTransHdr h using (SiteID, Sys)
join DBA.INLOCATION l on l.LocationID = d.LocationID
where d.QT <> 0 and h.TrNo not like ':%' and l.AllowMinus = 0 and DBA.KeptByLot(d.ItemID, d.LocationID)
  and not exists (select from DBA.INTransLot t where (t.SiteID, t.Sys, t.LineNo) = (d.SiteID, d.Sys, d.LineNo))
union all
select 'a header is the sum of its lines', h.TrNo
from DBA.INTransHdr h
left join (select SiteID, Sys, sum(round(Qty * COGSUnit, 4)) Amount, sum(QT) QT from DBA.INTransDtl group by 1, 2) d
    using (SiteID, Sys)
where (h.NetAmt, h.ControlTotal) <> (coalesce(d.Amount, 0), coalesce(d.QT, 0));

create view DBA.ProgressFaults (Invariant, Offender) as
with output as (
    select o.TrNo OrderNo, d.OrderLineNo OperNo, d.InvDiscAmt Seq, d.Mf = 3 Rejected,
           DBA.GoodsCounted(d.Mf, d.ItemID, d.UnitID, o.UnitID, d.QT) Qty
    from DBA.LiveLine d join DBA.MF_OrderHdr o on (o.TrNo, o.ItemID) = (d.ProductionOrder, d.ItemID)
    where d.Mf = 3 or d.TransCode = 5 and d.Pos_ = 0),
worked as (
    select OrderNo, OperNo, l.Seq, p.NextOperNo = 99999 IsLast, DBA.InUnit(p.ItemID, l.UnitID, p.UnitID, l.QT) Qty,
           DBA.InUnit(p.ItemID, l.UnitID, p.UnitID, l.Qty_Reject) Reject
    from DBA.MF_MCHTransDtl l
    join DBA.MF_MCHTransHdr h using (SiteID, Sys)
    join DBA.Operation p using (OrderNo, OperNo)
    where h.Void_ = 0 and l.Type = 1)
select 'a material has what was issued and transferred', concat_ws(' ', m.OrderNo, m.ItemID)
from DBA.PlannedMaterial m
left join DBA.LiveLine d
    on (d.InvDiscAmt, d.ItemID, d.ProductionOrder) = (m.PKSys, m.ItemID, m.OrderNo) and d.Mf = 1 and d.Pos_ = 0
cross join lateral (values (DBA.InUnit(d.ItemID, d.UnitID, m.UnitID, d.QT))) v (Qty)
group by m.PKSys, m.OrderNo, m.ItemID, m.Qty_act, m.Qty_transferred
having m.Qty_act <> coalesce(sum(v.Qty) filter (where d.TransCode = 6), 0)
    or m.Qty_transferred
       <> coalesce(sum(case d.MfRet when 1 then -v.Qty else v.Qty end) filter (where d.TransCode = 21), 0)
union all
select 'a step has what was reported', concat_ws(' ', p.OrderNo, p.OperNo, s.Seq)
from DBA.Operation p
join DBA.MF_OrderDtlMch s using (Sys2)
left join (select OrderNo, OperNo, Seq, true IsLast, sum(Qty) Qty from output where not Rejected group by 1, 2, 3
           union all
           select OrderNo, OperNo, Seq, false, sum(Qty) from worked group by 1, 2, 3) r
    on (r.OrderNo, r.OperNo, r.Seq, r.IsLast) = (p.OrderNo, p.OperNo, s.Seq, p.NextOperNo = 99999)
where s.Qty_completed <> coalesce(r.Qty, 0)
union all
select 'an operation has what its last step has', concat_ws(' ', OrderNo, OperNo)
from DBA.Operation p
where Qty_completed
      <> coalesce((select Qty_completed from DBA.MF_OrderDtlMch where Sys2 = p.Sys2 order by Seq desc limit 1), 0)
union all
select 'no step passes its plan where over-quantity is not allowed', concat_ws(' ', p.OrderNo, p.OperNo, s.Seq)
from DBA.Operation p join DBA.MF_OrderDtlMch s using (Sys2)
where p.AllowOverQty = 0 and s.Qty_completed > s.Qty_ordered
union all
-- As the inspection form counts: a volume item by its count, others in the inventory unit.
select 'no receipt is below its inspections', concat_ws(' ', i.Receipt, i.ItemID, r.Qty, i.Qty)
from (select d.OrderNo Receipt, d.ItemID, sum(case t.VolumeItem when 1 then d.QT else d.Qty end) Qty
      from DBA.INTransDtl d join DBA.INTransHdr h using (SiteID, Sys) join DBA.INItem t on t.ItemID = d.ItemID
      where h.TransCode = 6 and h.Mf = 3 and h.Void_ = 0 group by 1, 2) i
left join (select h.TrNo Receipt, d.ItemID, sum(case t.VolumeItem when 1 then d.QT else d.Qty end) Qty
           from DBA.INTransDtl d join DBA.INTransHdr h using (SiteID, Sys) join DBA.INItem t on t.ItemID = d.ItemID
           where h.TransCode = 5 and h.Mf = 1 and h.Void_ = 0 group by 1, 2) r using (Receipt, ItemID)
where i.Qty > coalesce(r.Qty, 0)
union all
select 'an order has what was received and rejected', o.TrNo
from DBA.MF_OrderHdr o
left join (select OrderNo, sum(Qty) filter (where not Rejected) Received, sum(Qty) filter (where Rejected) Rejected
           from output group by 1) r on r.OrderNo = o.TrNo
left join (select OrderNo, sum(Reject) Reject from worked where IsLast group by 1) w on w.OrderNo = o.TrNo
where (o.Qty_received, o.Qty_completed, o.Qty_Rejected)
      <> (coalesce(r.Received, 0), coalesce(r.Received, 0) - coalesce(r.Rejected, 0),
          coalesce(r.Rejected, 0) + coalesce(w.Reject, 0))
   or o.Status = 3 and o.Qty_received > 0;

create view DBA.DocumentFaults (Invariant, Offender) as
select 'a header is approved when its rows say so', concat_ws(' ', Kind, TrNo)
from DBA.ApprovalOutcome where Approved <> Earned
union all
select 'an approval row that waits is due when its turn has come', concat_ws(' ', Kind, TrNo, ApproverID)
from DBA.AnyDocument d join DBA.AnyApproval a using (Kind, SiteID, Sys)
where d.Approved = 0 and d.Void_ = 0 and a.Due <> DBA.QZ_AllowedToApprove(SiteID, Sys, Kind, ApproverNo, GroupNo)
union all
select 'a machine-usage link names a document', concat_ws(' ', l.SiteID, l.Sys, l.LineNo)
from DBA.MF_MCHTransDtl l
left join DBA.INTransHdr r on r.TrNo = l.TrNoRcp and r.TransCode = 5
left join DBA.INTransHdr i on i.TrNo = l.TrnoIssue and i.TransCode = 6
left join DBA.MF_HATransHdr h on h.TrNo = l.trnoHrAC
where (r.TrNo, i.TrNo, h.TrNo) is distinct from (l.TrNoRcp, l.TrnoIssue, l.trnoHrAC)
union all
-- An inspection reports to the orders of its lines' receipts, machine usage to those of its lines.
select 'a document''s entity is its order''s', concat_ws(' ', d.TrNo, d.EntityID, o.TrNo, o.EntityID)
from (select TrNo, EntityID, OrderNo from DBA.INTransHdr where Mf = 1 and OrderNo is not null
      union
      select h.TrNo, h.EntityID, l.ROTNo from DBA.INTransHdr h join DBA.INTransDtl l using (SiteID, Sys)
      where h.Mf = 3 and l.ROTNo is not null
      union
      select TrNo, EntityID, OrderNo from DBA.MF_HATransHdr where OrderNo is not null
      union
      select h.TrNo, h.EntityID, l.OrderNo from DBA.MF_MCHTransHdr h join DBA.MF_MCHTransDtl l using (SiteID, Sys)
      where l.OrderNo is not null) d
join DBA.MF_OrderHdr o on o.TrNo = d.OrderNo
where d.EntityID <> o.EntityID
union all
select 'a document''s date lies within its period', concat_ws(' ', d.Kind, d.TrNo, d.TrDate, d.PeriodID)
from DBA.AnyDocument d join DBA.QZPeriod p using (PeriodID)
where d.Kind in ('IN', 'MFH', 'MFM') and d.TrDate not between p.StartDate and p.EndDate;

-- What posting each posted document would write now, line by line; an allocation's under the site it was posted at.
create view DBA.DueJournalLine as
with heads (Source, Heads) as (
    select 'IN', array(select (SiteID, Sys, TrNo, EntityID, PeriodID, TrDate)::DBA.JournalHead
                       from DBA.INTransHdr where Posted = 1)
    union all
    select 'HA', array(select (SiteID, Sys, TrNo, EntityID, PeriodID, TrDate)::DBA.JournalHead
                       from DBA.MF_HATransHdr where Posted = 1)
    union all
    select 'ORD', array(select (SiteID, Sys, TrNo, EntityID, PeriodID, Date_Closed)::DBA.JournalHead
                        from DBA.MF_OrderHdr where Posted = 1))
select h.Source, l.*
from heads h cross join lateral DBA.JournalLines(h.Heads, DBA.EntriesOf(h.Source, h.Heads)) l
union all
select 'VAR', l.*
from (select distinct a.PeriodID, o.EntityID,
             coalesce((select SiteID from DBA.GLTRHDR j where (j.Source, j.Sys, j.EntityID) = ('VAR', a.PeriodID, o.EntityID)
                       limit 1), '') SiteID
      from DBA.MF_ORDERVARALLOCATIONPREPOST a
      join DBA.MF_OrderVarAllocationPrePostDtl d using (PeriodID, CrAcc, DbAcc, Type_)
      join DBA.MF_OrderHdr o using (TrNo)
      where a.Posted = 1) v
join DBA.QZPeriod p using (PeriodID)
cross join lateral DBA.JournalLines(array[DBA.AllocationHead(v.SiteID, p, v.EntityID)],
                                    DBA.AllocationEntries(v.SiteID, v.PeriodID, v.EntityID)) l;


-- The accounts that each entity names. One that only other entities name is not its to post to; an item's stock
-- account is every entity's.
create view DBA.EntityAccount (EntityID, COAID) as
select EntityID, COAID
from DBA.QZENTITY,
     unnest(array[ErrorCOAID, WipCOAID, AppliedCOAID, VarianceCOAID, StockVarianceCOAID, CogsCOAID]) COAID
where COAID is not null;

-- The periods whose variance allocation is posted.
create view DBA.AllocatedPeriod as
select * from DBA.QZPeriod p
where exists (select from DBA.MF_ORDERVARALLOCATIONPREPOST a where a.PeriodID = p.PeriodID and a.Posted = 1);

create view DBA.LedgerFaults (Invariant, Offender) as
with journal as (
    select j.Source, j.SiteID, j.Sys, j.EntityID, j.TrNo, coalesce(sum(l.Debit), 0) Debit,
           coalesce(sum(l.Credit), 0) Credit,
           coalesce(case j.Source when 'ORD' then sum(l.Debit - l.Credit) filter (where l.OrderNo is null)
                                  else sum(l.Debit) end, 0) Amount
    from DBA.GLTRHDR j left join DBA.GLTRDTL l using (JournalID) group by j.JournalID),
posted (Source, Sys, EntityID, TrNo, Amount) as (
    select 'IN', Sys, EntityID, TrNo, NetAmt from DBA.INTransHdr where Posted = 1
    union all
    select 'HA', Sys, EntityID, TrNo, coalesce(sum(Cost), 0)
    from DBA.MF_HATransHdr left join DBA.MF_HATransDtl using (SiteID, Sys) where Posted = 1
    group by Sys, EntityID, TrNo
    union all
    select 'ORD', Sys, EntityID, TrNo, Variance from DBA.MF_OrderHdr where Posted = 1
    union all
    -- Each entity's journal holds its orders' shares, a line for each pair of accounts.
    select 'VAR', PeriodID, EntityID, null, sum(abs(UseVar))
    from (select d.PeriodID, o.EntityID, sum(d.UseVar) UseVar
          from DBA.MF_ORDERVARALLOCATIONPREPOST a
          join DBA.MF_OrderVarAllocationPrePostDtl d using (PeriodID, CrAcc, DbAcc, Type_)
          join DBA.MF_OrderHdr o using (TrNo)
          where a.Posted = 1 group by d.PeriodID, o.EntityID, d.CrAcc, d.DbAcc, d.Type_) v
    group by PeriodID, EntityID)
select 'a journal balances', TrNo from journal where Debit <> Credit
union all
-- Posting numbers, dates and periods a journal as its document, an order by the day it was closed.
select 'a journal has the number, date and period of its document',
       concat_ws(' ', j.Source, j.TrNo, j.TrDate, j.PeriodID, d.TrNo, d.TrDate, d.PeriodID)
from DBA.GLTRHDR j
join (select 'IN' Source, SiteID, Sys, TrNo, PeriodID, TrDate from DBA.INTransHdr where Posted = 1
      union all
      select 'HA', SiteID, Sys, TrNo, PeriodID, TrDate from DBA.MF_HATransHdr where Posted = 1
      union all
      select 'ORD', SiteID, Sys, TrNo, PeriodID, Date_Closed from DBA.MF_OrderHdr where Posted = 1) d
    using (Source, SiteID, Sys)
where (j.TrNo, j.TrDate, j.PeriodID) is distinct from (d.TrNo, d.TrDate, d.PeriodID)
union all
select 'a journal''s site exists', concat_ws(' ', Source, TrNo, SiteID)
from DBA.GLTRHDR j where not exists (select from DBA.QZSite s where s.SiteID = j.SiteID)
union all
-- Work in process is the order's, and stays in the account where it was put when an entity takes another one: its
-- side is compared by order and amount, every other line by its account too.
select 'a journal is what posting it would write now',
       concat_ws(' ', Source, SiteID, Sys, EntityID, nullif(COAID, 0), nullif(OrderNo, ''), 'due', coalesce(d.Amount, 0),
                 'journal', coalesce(j.Amount, 0))
from (select Source, SiteID, Sys, EntityID, IsCredit, case when OrderNo is null then COAID else 0 end COAID,
             coalesce(OrderNo, '') OrderNo, sum(Amount) Amount
      from DBA.DueJournalLine group by 1, 2, 3, 4, 5, 6, 7) d
full join (select j.Source, j.SiteID::text, j.Sys, j.EntityID::text, l.Credit > 0 IsCredit,
                  case when l.OrderNo is null then l.COAID else 0 end COAID, coalesce(l.OrderNo, '') OrderNo,
                  sum(l.Debit - l.Credit) Amount
           from DBA.GLTRHDR j join DBA.GLTRDTL l using (JournalID) group by 1, 2, 3, 4, 5, 6, 7) j
    using (Source, SiteID, Sys, EntityID, IsCredit, COAID, OrderNo)
where d.Amount is distinct from j.Amount
union all
select 'what is posted has a journal of its value',
       concat_ws(' ', Source, coalesce(p.TrNo, j.TrNo), EntityID, p.Amount, j.Amount)
from posted p full join journal j using (Source, Sys, EntityID) where p.Amount is distinct from j.Amount
union all
-- Work in process is the order's: it is cleared wherever it was put, in an account that its entity may have given up
-- since, or that another entity's document chose.
select 'a journal has only its entity''s accounts', concat_ws(' ', j.Source, j.TrNo, j.EntityID, l.COAID)
from DBA.GLTRHDR j join DBA.GLTRDTL l using (JournalID)
where l.OrderNo is null
  and exists (select from DBA.EntityAccount a where a.COAID = l.COAID and a.EntityID <> j.EntityID)
  and not exists (select from DBA.EntityAccount a where a.COAID = l.COAID and a.EntityID = j.EntityID)
union all
select 'a posted order has nothing in process', concat_ws(' ', o.TrNo, l.COAID)
from DBA.MF_OrderHdr o join DBA.GLTRDTL l on l.OrderNo = o.TrNo
where o.Posted = 1 group by o.TrNo, l.COAID having sum(l.Debit - l.Credit) <> 0
union all
select 'an allocation is the sum of its orders', concat_ws(' ', PeriodID, CrAcc, DbAcc, Type_)
from DBA.MF_ORDERVARALLOCATIONPREPOST a
left join DBA.MF_OrderVarAllocationPrePostDtl d using (PeriodID, CrAcc, DbAcc, Type_)
group by PeriodID, CrAcc, DbAcc, Type_, a.UseVar having a.UseVar is distinct from sum(d.UseVar)
union all
select 'an order''s variance is allocated in full', TrNo
from DBA.MF_OrderVarAllocationPrePostDtl d join DBA.MF_OrderHdr o using (TrNo)
group by TrNo, o.Variance having o.Variance <> sum(d.UseVar)
union all
select 'a posted allocation takes in every order of its period', concat_ws(' ', p.PeriodID, o.TrNo)
from DBA.AllocatedPeriod p
join DBA.MF_OrderHdr o on o.Date_Closed between p.StartDate and p.EndDate
where o.Posted = 1 and o.Variance <> 0
  and not exists (select from DBA.MF_OrderVarAllocationPrePostDtl d where (d.PeriodID, d.TrNo) = (p.PeriodID, o.TrNo))
union all
-- What the orders put into an entity's order variance, the allocation takes out again.
select 'a posted allocation leaves nothing in order variance',
       concat_ws(' ', p.PeriodID, e.EntityID, e.VarianceCOAID, sum(l.Debit - l.Credit))
from DBA.AllocatedPeriod p
join DBA.GLTRHDR j using (PeriodID)
join DBA.QZENTITY e using (EntityID)
join DBA.GLTRDTL l on l.JournalID = j.JournalID and l.COAID = e.VarianceCOAID and l.OrderNo is null
where j.Source in ('ORD', 'VAR')
group by p.PeriodID, e.EntityID, e.VarianceCOAID having sum(l.Debit - l.Credit) <> 0;

-- Everything that is wrong with the books; nothing when they are right.
create function DBA.CheckInvariants() returns table (Invariant text, Offender text)
language sql stable security definer set search_path from current as $$
    select * from StockFaults
    union all select * from ProgressFaults
    union all select * from DocumentFaults
    union all select * from LedgerFaults
    union all select * from SortKeyFaults
$$;
