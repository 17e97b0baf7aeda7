-- The demo plant's production requests and orders, as planning would hand them over.

create temporary table Planned (TrNo, TrType, Request, ItemID, Qty, Status, EntityID, Machines) as values
    ('PO-BAGS', 'PO', 'REQ-BAGS', 'BAG', 1000, 3, 'PACK', '{PRN1,BAG1}'::text[]),
    ('PO-POUCH', 'POB', 'REQ-POUCH', 'POUCH', 1000, 3, 'PACK', '{PRN1,BAG1}'),
    ('PO-SHORT', 'POB', 'REQ-SHORT', 'SACK', 1000, 3, 'PACK', '{PRN1}'),
    ('PO-MIX', 'PO', 'REQ-MIX', 'SACK', 2000, 3, 'PACK', '{PRN1,PAK1}'),
    ('PO-PRINT', 'PO', 'REQ-ROLLS', 'WEB', 10000, 3, 'PACK', '{PRN1}'),
    ('PO-ROLLS', 'PO', 'REQ-ROLLS', 'ROLL', 40000, 3, 'PACK', '{SLT1}'),
    ('PO-SACKS', 'PO', 'REQ-SACKS', 'SACK', 1000, 3, 'PACK', '{PRN2,BAG2}'),
    ('PO-LOTS', 'PO', 'REQ-LOTS', 'POUCH', 1000, 3, 'PACK', '{BAG2}'),
    ('PO-DONE', 'PO', 'REQ-DONE', 'SACK', 500, 3, 'PACK', '{BAG3}'),
    ('PO-CLOSED', 'PO', 'REQ-CLOSED', 'LINER', 1000, 3, 'TRADE', '{BAG3}'),
    ('PO-POSTED', 'PO', 'REQ-POSTED', 'LINER', 1000, 3, 'TRADE', '{PRN2}'),
    ('PO-OLD', 'PO', 'REQ-OLD', 'LINER', 1000, 3, 'TRADE', '{BAG3}'),
    ('PO-DRAFT', 'PO', 'REQ-PLAN', 'BAG', 5000, 0, 'PACK', '{PRN1,BAG1}'),
    ('PO-PLAN', 'PO', 'REQ-PLAN', 'BAG', 5000, 1, 'PACK', '{PRN1,BAG1}'),
    ('PO-FIRM', 'PO', 'REQ-PLAN', 'BAG', 5000, 2, 'PACK', '{PRN1,BAG1}'),
    ('PO-WAIT1', 'PO', 'REQ-WAIT1', 'BAG', 2000, 3, 'PACK', '{PRN1,BAG1}'),
    ('PO-WAIT2', 'PO', 'REQ-WAIT2', 'POUCH', 3000, 3, 'PACK', '{PRN1,BAG1}'),
    ('PO-WAIT3', 'PO', 'REQ-WAIT3', 'SACK', 4000, 3, 'PACK', '{PRN1,BAG1}'),
    ('SV-REPAIR', 'SV', null, 'REPAIR', 1, 3, 'PACK', '{PRN1}');

create temporary view Plan as
select p.*, i.Inventory_Unit UnitID, d.TrDate, pg_temp.PeriodOf(d.TrDate) PeriodID,
       case p.EntityID when 'TRADE' then 'TRADE' else 'FLOOR' end LocationID
from Planned p
join INItem i using (ItemID)
cross join lateral (select StartDate from QZPeriod
                    where PeriodID = case p.TrNo when 'PO-OLD' then 1 else 2 end) d (TrDate);

insert into MF_PRTransHdr (SiteID, PeriodID, EntityID, XRPeriod, TrNo, TrType, TrDate, TrTime, TrManualRef, RequestorID,
                           ItemID, RouID, QT, UnitID, LocationID, Start_Date_DATE, Start_Date_TIME, Finish_Date_DATE,
                           Finish_Date_TIME)
select distinct on (Request) 'MAIN', PeriodID, EntityID, PeriodID, Request, 'PR', TrDate, '00:00',
       'SO-' || substr(Request, 5), 'SALES', ItemID, 1, Qty, UnitID, LocationID, TrDate, '06:00', TrDate + 27, '18:00'
from Plan where Request is not null order by Request, Qty desc;
insert into MF_PRTransDtl (SiteID, Sys, LineNo, ItemID, QT, UnitID)
select SiteID, Sys, 1, ItemID, QT, UnitID from MF_PRTransHdr;

insert into MF_OrderHdr (SiteID, PeriodID, EntityID, TrNo, PegNo, TrType, TransCode, TrDate, TrTime, TrManualRef,
                         TrManualRef2, ItemID, UnitID, LocationID, RouID, Qty_init, Qty_ordered, Status, Start_est_DATE,
                         Start_est_TIME, Finish_est_DATE, Finish_est_TIME, Added_by)
select 'MAIN', PeriodID, EntityID, TrNo, TrNo, TrType, case TrType when 'SV' then 2 else 1 end, TrDate, '00:00',
       'JOB-' || substr(TrNo, 4), coalesce(Request || '1', ''), ItemID, UnitID, LocationID,
       row_number() over (order by TrNo), Qty, Qty, Status, TrDate, '06:00', TrDate + 27, '18:00', 'MANAGER'
from Plan order by TrNo;
update MF_OrderHdr set PegProdNo = 'PO-ROLLS' where TrNo = 'PO-PRINT';
update MF_OrderHdr set ProjectID = 'RETAIL', BaseComp1 = 'PE', BaseComp2 = 'MATT' where TrNo = 'PO-MIX';

-- One operation for each machine, numbered 10, 20, with one step each.
insert into MF_OrderDtl (SiteID, Sys, OperNo, PrevOperNo, NextOperNo, WCID, Start_est_DATE, Finish_est_DATE,
                         Qty_ordered)
select SiteID, Sys, n * 10, (n - 1) * 10, case n when cardinality(Machines) then 99999 else (n + 1) * 10 end, WCID,
       Start_est_DATE, Finish_est_DATE, Qty_ordered
from MF_OrderHdr join Planned using (TrNo)
cross join unnest(Machines) with ordinality s (McID, n) join MF_Machine using (McID)
order by Sys, n;
insert into MF_OrderDtlMch (Sys2, OperNo, McID, Seq, Start_est_DATE, Finish_est_DATE, ProdRate, Qty_ordered)
select Sys2, OperNo, Machines[OperNo / 10], 1, Start_est_DATE, Finish_est_DATE, 600, Qty_ordered
from Operation join Planned on TrNo = OrderNo;

insert into MF_OrderDtlMat (Sys2, OperNo, ItemID, Qty_est, UnitID)
select Sys2, OperNo, m.ItemID, m.Qty, m.UnitID
from (values ('PO-BAGS', 'FILM', 100, 'KG'), ('PO-BAGS', 'INK', 2000, 'G'),
             ('PO-POUCH', 'FILM', 50, 'KG'), ('PO-POUCH', 'GLUE', 10, 'KG'),
             ('PO-SHORT', 'FOIL', 100, 'KG'),
             ('PO-MIX', 'FILM', 200, 'KG'), ('PO-MIX', 'INK', 4000, 'G'), ('PO-MIX', 'GLUE', 20, 'KG'),
             ('PO-MIX', 'FOAM', 10, 'M3'), ('PO-PRINT', 'FILM', 300, 'KG'),
             ('PO-SACKS', 'PAPER', 300, 'KG'), ('PO-DONE', 'PAPER', 150, 'KG'),
             ('PO-CLOSED', 'PAPER', 200, 'KG'), ('PO-POSTED', 'PAPER', 200, 'KG'), ('PO-OLD', 'PAPER', 200, 'KG'))
    m (OrderNo, ItemID, Qty, UnitID)
join Operation p on (p.OrderNo, p.OperNo) = (m.OrderNo, 10);

insert into MF_Routing (RouID, ItemID, UptoQty) select RouID, ItemID, 1000000 from MF_OrderHdr;
insert into MF_RoutingDtl (Sys, OperNo, Rev, Date_Effective, Date_Expired, WCID)
select r.Sys, p.OperNo, 1, current_date - 365, current_date + 3650, p.WCID
from MF_Routing r join MF_OrderHdr o using (RouID) join Operation p on p.OrderNo = o.TrNo;

insert into MF_MRVPP (TrDate, McID, Shift, Approved) values (current_date, 'PRN1', '1', 1);
insert into MF_MRVPPDtl select Sys, 'PO-BAGS', 10 from MF_MRVPP;

select CreateApprovalRows(Kind, SiteID, Sys, 'PLAIN', 0) from AnyDocument;
select pg_temp.Mark(TrNo, 'MANAGER') from AnyDocument where TrNo !~ 'WAIT|PO-(DRAFT|PLAN|FIRM)';
delete from MF_OrderHdrApproval where Sys = pg_temp.SysOf('PO-DRAFT');
