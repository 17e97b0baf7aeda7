-- The demo plant, made ready for a long day's work.

create schema Workload;

-- Everybody may do everything.
update SEC s set Mask = m.Mask from SEC m where (m.LoginID, m.AccessKey) = ('MANAGER', s.AccessKey) and s.LoginID <> 'VIEWER';
update QZUsers set UserGroup = 'CHANGENO';
insert into GLBATCHUSERS (BatchID, LoginID) values ('DAILY', 'FOREMAN');

-- Foil is left scarce, so that people compete for it.
select pg_temp.Line(TrNo, ItemID, 10000000, null, null, LotID)
from pg_temp.Document('GI') TrNo, (values ('FILM', null), ('INK', null), ('GLUE', 'G-LATE')) s (ItemID, LotID);

-- Orders W1, W2 and so on, planned like PO-BAGS. Every other one makes pouches by lot, and is backflushed.
create temporary view Wanted as
select 'W' || n TrNo, case n % 2 when 0 then 'BAG' else 'POUCH' end ItemID, case n % 2 when 0 then 'PO' else 'POB' end TrType
from generate_series(1, :orders) n;

insert into MF_PRTransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, TrDate, ItemID, QT, UnitID)
select 'MAIN', 2, 'PACK', 'REQ-' || TrNo || '-', 'PR', current_date, ItemID, 100000, 'PCS' from Wanted;
insert into MF_OrderHdr (SiteID, PeriodID, EntityID, TrNo, TrType, TransCode, TrDate, TrManualRef2, ItemID, UnitID, LocationID,
                         Qty_init, Qty_ordered, Status)
select 'MAIN', 2, 'PACK', TrNo, TrType, 1, current_date, 'REQ-' || TrNo || '-1', ItemID, 'PCS', 'FLOOR', 100000, 100000, 3
from Wanted;
insert into MF_OrderDtl (SiteID, Sys, OperNo, PrevOperNo, NextOperNo, WCID, Qty_ordered)
select SiteID, Sys, OperNo, Previous, Next, WCID, Qty_ordered
from MF_OrderHdr join Wanted using (TrNo), (values (10, 0, 20, '1'), (20, 10, 99999, '5')) p (OperNo, Previous, Next, WCID);
-- The bag machine's step plans only a few thousand, so that receipts held open side by side can fill it.
insert into MF_OrderDtlMch (Sys2, OperNo, McID, Seq, ProdRate, Qty_ordered)
select Sys2, OperNo, case OperNo when 10 then 'PRN1' else 'BAG1' end, 1, 600, case OperNo when 10 then Qty_ordered else 3000 end
from Operation join Wanted on TrNo = OrderNo;
insert into MF_OrderDtlMat (Sys2, OperNo, ItemID, Qty_est, UnitID)
select Sys2, OperNo, m.ItemID, m.Qty, 'KG'
from Operation join Wanted on TrNo = OrderNo,
     (values ('FILM', 10000), ('INK', 5000), ('GLUE', 2000), ('FOIL', 100)) m (ItemID, Qty)
where OperNo = 10;
select CreateApprovalRows(Kind, SiteID, Sys, 'PLAIN', 0), pg_temp.Mark(TrNo, 'MANAGER')
from AnyDocument where TrNo ~ '^(REQ-)?W[0-9]';

-- A machine has one usage document for a day, shift and labour code, so each order brings a labour code of its name.
-- A run may pass midnight.
insert into MF_CostCode select TrNo, 'Crew of ' || TrNo, 1, 12 from Wanted;
insert into MF_SHIFT (TrDate, McID, Shift, Labor)
select current_date + n, McID, TimeID, TrNo from Wanted, generate_series(0, 1) n, MF_Machine, MF_Time
where Work = 1 and WCID in ('1', '5');

-- The slitter's lines, one for each run of labels that is cut from the printed roll. A run may need a second try.
with usage as (insert into MF_MCHTransHdr (SiteID, PeriodID, EntityID, TrDate, McID)
               values ('MAIN', 2, 'PACK', current_date, 'SLT1') returning Sys)
insert into MF_MCHTransDtl (SiteID, Sys, LineNo, Type, OrderNo, OperNo, Seq, McID)
select 'MAIN', Sys, n, 1, 'PO-ROLLS', 10, 1, 'SLT1' from usage, generate_series(1, 3 * :orders) n;

-- Receipts of pouches carry the mark that lets their lot be relabelled after approval, as the demo plant's do.
create function Workload.MarkPouches() returns trigger language plpgsql as $$
begin
    if new.TransCode = 5 and new.Mf = 1 and exists (select from MF_OrderHdr where TrNo = new.OrderNo and ItemID = 'POUCH') then
        new.MfRet := 9;
    end if;
    return new;
end
$$;
create trigger MarkPouches before insert on INTransHdr for each row execute function Workload.MarkPouches();

-- Whatever was there before is left alone.
create table Workload.Start as select last_value Sys from DocumentSys;

-- The latest documents, among which the users find their work.
create view Workload.Document as
with latest as (select greatest(last_value - 400, (select Sys from Workload.Start)) Sys from DocumentSys)
select case when Mf = 3 then 'inspection' when TransCode = 5 then 'receipt' else 'issue' end Kind, 'IN' Code,
       SiteID, Sys, TrNo, Approved, Posted, Void_
from INTransHdr where SiteID = 'MAIN' and Sys > (select Sys from latest)
union all
select 'usage', 'MFM', SiteID, Sys, TrNo, Approved, Posted, Void_
from MF_MCHTransHdr where SiteID = 'MAIN' and Sys > (select Sys from latest)
union all
select 'hours', 'MFH', SiteID, Sys, TrNo, Approved, Posted, Void_
from MF_HATransHdr where SiteID = 'MAIN' and Sys > (select Sys from latest);

-- What keeps an order from being closed.
create function Workload.Pending(p_OrderNo text, p_Login text)
returns table (o_Kind text, o_Sys integer, o_TrNo text, o_Finished boolean, o_LoginsToApprove boolean)
language plpgsql set plan_cache_mode = force_generic_plan as $$
begin
    return query
        select Kind, Sys, TrNo::text, TrNo !~ '^:' and not HasLineWithoutQuantity(Code, SiteID, Sys),
               exists (select from AnyApproval a
                       where (a.Kind, a.SiteID, a.Sys, ApproverID, a.Approved) = (d.Code, d.SiteID, d.Sys, p_Login, 0))
        from Workload.Document d
        where Approved = 0 and Void_ = 0 and p_OrderNo in (select * from OrdersOf(Code, SiteID, Sys));
end
$$;

analyze;
