-- A small flexible-packaging plant, dated from the day it is installed. docs/database.md describes it.

insert into GLCOA (COAID, Code, LongDesc)
select COAID, COAID, LongDesc from (values
    (1300, 'Raw materials'), (1310, 'Finished goods'), (1320, 'Variance in stock'), (1350, 'Work in process'),
    (5000, 'Cost of goods sold'), (5100, 'Labour and machines applied'), (5200, 'Order variance'),
    (2320, 'Variance in stock (trading)'), (6000, 'Cost of goods sold (trading)'), (6200, 'Order variance (trading)'),
    (9999, 'System error')) a (COAID, LongDesc);

insert into QZSite values ('MAIN', 'Main plant'), ('NORTH', 'North depot');
insert into QZENTITY (EntityID, Description, ErrorCOAID, WipCOAID, AppliedCOAID, VarianceCOAID, StockVarianceCOAID,
                      CogsCOAID)
values ('PACK', 'Korva Packaging', 9999, 1350, 5100, 5200, 1320, 5000),
       ('TRADE', 'Korva Trading', 9999, 1350, 5100, 6200, 2320, 6000);

-- Last month, this month and the next.
insert into QZPeriod (PeriodID, Description, StartDate, EndDate)
select n, to_char(First, 'FMMonth YYYY'), First, First + interval '1 month - 1 day'
from generate_series(1, 3) n,
     lateral (values (date_trunc('month', current_date) + (n - 2) * interval '1 month')) m (First);

insert into QzXrType values ('COM', 'Commercial'), ('TAX', 'Tax');
insert into QzXrPeriod (XRPeriod, Date1, Date2, XRType)
select Base + PeriodID, StartDate, EndDate, XRType from QZPeriod, (values ('COM', 0), ('TAX', 100)) t (XRType, Base);
insert into QZXRate (XRPeriod, Ccy1, Ccy2, Rate)
select XRPeriod, 'USD', Ccy2, Rate from QzXrPeriod, (values ('USD', 1), ('EUR', 0.9)) r (Ccy2, Rate);

insert into QZPROJECTS values ('RETAIL', 'Retail range'), ('EXPORT', 'Export range');
insert into QZREASON values (1, 'Misprint', 0), (2, 'Weak seal', 0), (3, 'Wrong size', 0), (9, 'Stock count', 1);
insert into QZEMPLOYEE values ('E1', 'Ana Ortiz'), ('E2', 'Ben Carter'), ('E3', 'Chen Wei');
insert into APSUPPLIER values ('POLY', 'Polymer Supplies Ltd');
insert into ARCUSTOMER values ('GROCER', 'Green Grocer Stores');
insert into ARSALESREP values ('DANA', 'Dana Reed');
insert into GLBATCH values ('DAILY', 'Daily postings'), ('HISTORY', 'Earlier postings'), ('MONTHEND', 'Month end');
insert into QZCONFIG (Name, Value) values ('MF_VarJournalType', 'MFVAR'), ('MF_UseBOMIssue', '1');

-- The coded extra fields are ready but used by no kind, since using one makes it required.
update QZSetup set Ccy1 = 'USD', Ccy2 = 'EUR', Hdr1Name = 'Job ticket', Hdr2Name = 'Customer line', Lookup2 = 1,
                   Hdr5Name = 'Pallets', HdrDate1 = 'Needed by', Dtl1Name = 'Supplier roll', Dtl3Name = 'Grade',
                   DtlLookup3 = 1;
insert into QZHeaderTransaction (ID, TransCode)
select * from unnest('{HT1,NHT,DHT}'::text[]) f,
              unnest('{Issue Material,Receive FG/Product,Inspection Receive FG/Product}'::text[]) k;
insert into QZDetailTransaction (ID, TransCode) select 'DT1', TransCode from QZHeaderTransaction where ID = 'HT1';
insert into QZHEADER2 values ('FOOD', 'Food contact'), ('GARDEN', 'Garden products');
insert into QZDETAIL2 values ('A', 'First grade', 0), ('B', 'Second grade', 0), ('X', 'Withdrawn', 1);
update MF_SETUP set Dtl1Name = 'Cylinder', Lookup1 = 1, Dtl2Name = 'Speed';
insert into MF_DETAIL1 values ('CYL-400', 'Cylinder 400 mm'), ('CYL-600', 'Cylinder 600 mm');

insert into INUNITSET values ('MASS', 'Weight'), ('COUNT', 'Pieces'), ('LENGTH', 'Length'), ('VOLUME', 'Volume');
insert into INUNITSETDTL values
    ('MASS', 'G', 1), ('MASS', 'KG', 1000), ('COUNT', 'PCS', 1), ('COUNT', 'BOX', 100),
    ('LENGTH', 'M', 1), ('LENGTH', 'KM', 1000), ('VOLUME', 'L', 1), ('VOLUME', 'M3', 1000);

insert into INItem (ItemID, Description, ItemType, UnitSetID, Inventory_Unit, ProductionUnit, Purchase_Unit, UNIT2,
                    LotType, StandardCost, Purchase_Price, StockCOAID)
select ItemID, Description, ItemType, UnitSetID, Unit, Unit, Unit, UNIT2, LotType, Cost, Cost,
       case ItemType when 0 then 1300 else 1310 end
from (values
    ('FILM', 'Polyethylene film', 0, 'MASS', 'KG', null, 0, 2.50),
    ('INK', 'Printing ink', 0, 'MASS', 'KG', 'G', 0, 40.00),
    ('GLUE', 'Laminating adhesive', 0, 'MASS', 'KG', null, 1, 8.00),
    ('FOAM', 'Packing foam', 0, 'VOLUME', 'M3', null, 0, 20.00),
    ('FOIL', 'Aluminium foil', 0, 'MASS', 'KG', null, 0, 6.00),
    ('CORE', 'Cardboard core', 0, 'COUNT', 'PCS', null, 0, 0.20),
    ('PAPER', 'Kraft paper', 0, 'MASS', 'KG', null, 0, 1.00),
    ('RESIN', 'Polyethylene resin', 0, 'MASS', 'KG', null, 0, 1.50),
    ('TRIM', 'Edge trim for recycling', 0, 'MASS', 'KG', null, 0, 0.30),
    ('OLDINK', 'Solvent ink, withdrawn', 0, 'MASS', 'KG', null, 0, 30.00),
    ('WEB', 'Printed web', 1, 'LENGTH', 'M', null, 0, 0.10),
    ('ROLL', 'Slit roll', 2, 'LENGTH', 'M', null, 0, 0.04),
    ('BAG', 'Printed carrier bag', 2, 'COUNT', 'PCS', 'BOX', 0, 0.50),
    ('POUCH', 'Stand-up pouch', 2, 'COUNT', 'PCS', null, 1, 0.80),
    ('SACK', 'Paper sack', 2, 'COUNT', 'PCS', null, 0, 0.40),
    ('LINER', 'Box liner', 2, 'COUNT', 'PCS', null, 0, 0.25),
    ('REPAIR', 'Machine repair', 3, 'COUNT', 'PCS', null, 0, 0)
) i (ItemID, Description, ItemType, UnitSetID, Unit, UNIT2, LotType, Cost);
update INItem set VolumeItem = 1, VolumeUnit = 'M3' where ItemID = 'FOAM';
update INItem set Blocked = 1 where ItemID = 'OLDINK';
update INItem set ItemIDFG = 'ROLL' where ItemID = 'WEB';
insert into INItemSpec (ItemID, Line_) values ('ROLL', 4);
insert into INBASECOMP1 values ('PE', 'Polyethylene');
insert into INBASECOMP2 values ('MATT', 'Matt finish');

insert into INWAREHOUSE (ID, Description, SiteID, EntityID) values
    ('PLANT', 'Main plant', 'MAIN', 'PACK'), ('TRADING', 'Trading stock', 'MAIN', 'TRADE'),
    ('DEPOT', 'North depot', 'NORTH', 'PACK');
insert into INLOCATION (LocationID, WarehouseID, Description, LocationType, Building, Aisle, CapacityM3, LotControlled,
                        QA_, AllowMinus, Blocked) values
    ('FLOOR', 'PLANT', 'Shop floor', 3, 'B1', '', 400, 1, 0, 0, 0),
    ('STORE', 'PLANT', 'Main store', 1, 'B2', 'A1', 1200, 1, 0, 0, 0),
    ('QC', 'PLANT', 'Quality hold', 1, 'B2', 'A9', 60, 0, 1, 0, 0),
    ('LOOSE', 'PLANT', 'Line-side, counted weekly', 3, 'B1', '', 20, 0, 0, 1, 0),
    ('OLD', 'PLANT', 'Old store', 1, 'B0', '', 0, 0, 0, 0, 1),
    ('TRADE', 'TRADING', 'Trading bay', 3, 'B3', '', 150, 0, 0, 0, 0),
    ('NORTH', 'DEPOT', 'North store', 1, 'N1', 'A1', 800, 0, 0, 0, 0);

insert into MF_CostCode values
    ('OPER', 'Machine operator', 1, 12), ('SENIOR', 'Senior operator', 1, 15),
    ('CLEAN', 'Cleaning', 4, 6), ('MAINT', 'Maintenance', 4, 24);
insert into MF_Time values ('1', 'Morning', 1), ('2', 'Afternoon', 1), ('3', 'Night', 1), ('BREAK', 'Meal break', 0);
insert into MF_WORKCENTER values
    ('1', 'Printing', 'FLOOR', 'OPER'), ('4', 'Slitting', 'FLOOR', 'OPER'), ('5', 'Bag making', 'FLOOR', 'OPER'),
    ('PACK', 'Hand packing', 'FLOOR', 'OPER');
insert into MF_Machine values
    ('PRN1', 'Printer 1', '1', 60000, 360000, 30), ('PRN2', 'Printer 2', '1', 60000, 360000, 30),
    ('SLT1', 'Slitter 1', '4', 90000, 540000, 24),
    ('BAG1', 'Bag machine 1', '5', 20000, 120000, 18), ('BAG2', 'Bag machine 2', '5', 20000, 120000, 18),
    ('BAG3', 'Bag machine 3', '5', 20000, 120000, 18),
    ('PAK1', 'Packing table', 'PACK', 8000, 40000, 6);

create temporary view Days as
select StartDate + n TrDate from QZPeriod, generate_series(0, EndDate - StartDate) n;

insert into MF_SHIFT (TrDate, McID, Shift, Labor)
select TrDate, McID, TimeID, 'OPER' from Days, MF_Machine, MF_Time where Work = 1 order by 1, 2, 3;
insert into MF_SHIFTDTL (Sys, LineNo, EmployeeID)
select Sys, n, 'E' || n from MF_SHIFT, generate_series(1, case Shift when '1' then 3 else 1 end) n;

-- The plant works round the clock, hand packing only by day.
insert into MF_Calendar (WCID, StartAt, EndAt)
select WCID, TrDate + Starts::interval, TrDate + Ends::interval
from Days,
     (values ('', '00:00', '24:00'), ('PACK', '08:00', '12:00'), ('PACK', '13:00', '17:00')) c (WCID, Starts, Ends);

insert into InItemSpecTplDtl values (1, 1, 2), (1, 2, 0), (1, 3, 0);

insert into QZ_PRINTBUTTONREPORTFILE (ReportID, Caption, ReportFile)
select Series || Button, Caption, case when Button = '01R' then '' else ReportFile end
from (values ('80007', 'MF_Issue.rpt'), ('80008', 'MF_Receipt.rpt'), ('80009', 'MF_Inspection.rpt'),
             ('80010', 'MF_MachineUsage.rpt'), ('80011', 'MF_Hours.rpt')) r (Series, ReportFile),
     (values ('01', 'Pri&nt'), ('01R', 'Repri&nt'), ('02', 'Store copy'), ('03', 'Floor copy'), ('04', 'Office copy'),
             ('05', 'File copy')) b (Button, Caption)
union all values ('8001006', 'Print Label FG', 'MF_PrintLabelSlt.rpt'),
                 ('8001007', 'Print Label WIP', 'MF_PrintLabel.rpt'),
                 ('8001008', 'Print Label Box', 'MF_PrintLabelBag.rpt');

insert into QZ_PRINTBUTTONPARAMETER (ReportID, ParameterName, DataType, SourceKind, Value)
select ReportID, p.*
from QZ_PRINTBUTTONREPORTFILE,
     lateral (values (case when ReportFile like '%Label%' then 'MFLB' when ReportID like '80010%' then 'MCH'
                           when ReportID like '80011%' then 'HAH' else 'INT4' end)) b (Buffer),
     lateral (values ('SiteID', 'String', 'E', Buffer || ':SiteID'), ('Sys', 'Number', 'E', Buffer || ':Sys')
              union all
              select * from (values ('Copy', 'String', 'U', Caption), ('PrintedBy', 'String', 'S', 'CurrentLogin'),
                                    ('PrintedOn', 'Date', 'S', 'Today')) c where Caption like '%copy'
              union all
              select * from (values ('LineNo', 'Number', 'E', 'MFLB:LineNo'),
                                    ('NoRollJadi', 'String', 'E', 'MFLB:NoRollJadi')) l where Buffer = 'MFLB') p
where ReportFile <> '';
