-- Inventory documents. The header's marks tell the kinds apart:
--
--   kind                        TransCode  Mf  other marks
--   material issue              6          1   RO_ 1 when based on a receipt
--   issue booked as a receipt   5          1   Pos_ 1
--   finished-goods receipt      5          1   Pos_ 0
--   inspection                  6          3
--   transfer, return            20         1   MfRet 0, 1
--   other modules' documents    any        0

-- record: INT4, COS, RECFG
create table DBA.INTransHdr (
    SiteID varchar(10) not null references DBA.QZSite,
    Sys integer not null default 0,
    PeriodID integer not null references DBA.QZPeriod,
    EntityID varchar(10) not null references DBA.QZENTITY,
    XRPeriod integer references DBA.QzXrPeriod,
    TrNo varchar(15),
    TrManualRef varchar(25) not null default '',
    TrManualRef2 varchar(25) not null default '',
    TrDate date,
    TrTime time,
    TrType varchar(5) references DBA.QZTRTYPE,
    TransCode smallint not null default 0 check (TransCode in (5, 6, 20)),
    ProjectID varchar(10) references DBA.QZPROJECTS,
    Expected_Dlv date,
    Expected_Arv date,
    SuppID varchar(10) references DBA.APSUPPLIER,
    CustBillTo varchar(10), -- on the shop floor: the labour code
    CustSellTo varchar(10), -- on the shop floor: the shift
    CustShipTo varchar(10) references DBA.ARCUSTOMER,
    CustTaxTo varchar(10) references DBA.ARCUSTOMER,
    TOP_ID varchar(10) not null default '',
    TOP_days smallint not null default 0,
    TaxCalc varchar(1) not null default '',
    TaxInvoiceNo varchar(25) not null default '', -- on the shop floor: the production request
    TaxInvoiceDate date,
    TaxSubmitDate date,
    SalesRepID varchar(10) references DBA.ARSALESREP,
    DlvMtdID varchar(10) not null default '',
    ShipToNote varchar(500) not null default '',
    HeaderNote varchar(500) not null default '',
    FooterNote varchar(500) not null default '',
    XRPeriodTax integer references DBA.QzXrPeriod,
    Added_by varchar(12) not null default '',
    Changed_by varchar(12) not null default '',
    Approved DBA.Flag not null default 0,
    CurrencyID varchar(3) not null default '',
    CounterCOAID integer references DBA.GLCOA,
    Posted DBA.Flag not null default 0,
    LocationID varchar(10) references DBA.INLOCATION,
    LocationID2 varchar(10) references DBA.INLOCATION,
    InvoiceNo varchar(15), -- the receipt that an issue is based on
    OrderNo varchar(15) references DBA.MF_OrderHdr (TrNo),
    ManualCalc_ DBA.Flag not null default 0,
    Printed smallint not null default 0,
    Void_ DBA.Flag not null default 0,
    String1 varchar(80) not null default '',
    String2 varchar(80) not null default '',
    String3 varchar(80) not null default '',
    String4 varchar(80) not null default '',
    Numeric1 numeric(19,4) not null default 0,
    NetAmt numeric(19,4) not null default 0,       -- the value of the lines at cost
    ControlTotal numeric(19,4) not null default 0, -- the sum of their QT
    Mf smallint not null default 0,
    MfRet smallint not null default 0,
    Pos_ DBA.Flag not null default 0,
    RO_ DBA.Flag not null default 0,
    QtyException DBA.Flag not null default 0,
    QtyExceptReason varchar(255) not null default '',
    Date1 date,
    ApprovalPK integer references DBA.QZAPPROVALSETDTL,
    FirstLotID varchar(30), -- the least of its lots, kept by the lots themselves so that a list can sort on it
    primary key (SiteID, Sys),
    constraint INTransHdr_TrNo unique (TrNo),
    check (Pos_ + RO_ < 2)
)
-- Posting a month sets the mark on every header, and a recalculation its cost: room on the page lets each such write
-- stay in place, which it can since no index of the header holds the mark or the totals (see INTransHdrFigures).
with (fillfactor = 80);
comment on table DBA.INTransHdr is 'Headers of issues, receipts, inspections and transfers.';
create index on DBA.INTransHdr (OrderNo) where OrderNo is not null;
create index on DBA.INTransHdr (InvoiceNo) where InvoiceNo is not null;
-- A receipt is found by the machine usage it came from, whose number it carries as its reference: by equality alone,
-- so that a browse sorted by the reference is not tempted to read through the issues' references first.
create index on DBA.INTransHdr using hash (TrManualRef) where TransCode = 5;
create index on DBA.INTransHdr (TrDate);

-- record: INTF
-- The figures of a header that posting and costing change, for the inventory browses to sort by. A header keeps them
-- itself, and these follow it; their indexes are here, so that a month's posting writes them and not the header's
-- dozens. Browse tells which browse lists the document: 1 issues, 2 receipts, 3 inspections, 0 none.
create table DBA.INTransHdrFigures (
    SiteID varchar(10) not null,
    Sys integer not null,
    Browse smallint not null,
    Posted DBA.Flag not null,
    NetAmt numeric(19,4) not null,
    ControlTotal numeric(19,4) not null,
    primary key (SiteID, Sys),
    foreign key (SiteID, Sys) references DBA.INTransHdr on update cascade on delete cascade
);
comment on table DBA.INTransHdrFigures is 'The posted mark and totals of inventory headers, which the browses sort by.';

-- record: INT2, COS1, RECFG2
-- header: INTransHdr
create table DBA.INTransDtl (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null default 0,
    TransCode smallint not null default 0 check (TransCode in (5, 6, 21)), -- in, out, across
    ItemID varchar(30) references DBA.INItem,
    PeriodID integer not null default 0,
    LocationID varchar(10) references DBA.INLOCATION,
    LocationID2 varchar(10) references DBA.INLOCATION,
    ProjectID varchar(10) references DBA.QZPROJECTS,
    QT numeric(19,4) not null default 0, -- in UnitID
    UnitID varchar(5) not null default '',
    Qty numeric(19,4) not null default 0, -- in the inventory unit
    QTY2 numeric(19,4) not null default 0,
    Description varchar(1000) not null default '',
    Remarks varchar(100) not null default '',
    LENGTH_ numeric(19,4) not null default 0,
    WIDTH_ numeric(19,4) not null default 0,
    Height numeric(19,4) not null default 0,
    Diameter numeric(19,4) not null default 0,
    UnitPrice numeric(19,4) not null default 0,
    PosCode numeric(7,4) not null default 0,
    GrossAmt numeric(19,4) not null default 0,
    DiscAmt numeric(19,4) not null default 0,
    Taxable numeric(19,4) not null default 0,
    NetAmt numeric(19,4) not null default 0,
    QTY_INV numeric(19,4) not null default 0, -- receipt: the quantity rejected
    OrderNo varchar(15),                      -- receipt: the machine; inspection: the receipt
    OrderLineNo integer not null default 0,   -- the operation; inspection: the receipt's line
    SourceModule varchar(15) not null default '',
    InvDiscAmt numeric(19,4) not null default 0, -- issue: the planned material; receipt: the step
    COGSUnit numeric(19,4) not null default 0,
    COGSUnit2 numeric(19,4) not null default 0,
    String1 varchar(80) not null default '',
    Numeric1 numeric(19,4) not null default 0, -- the operation's Sys2
    QTYUSED numeric(19,4) not null default 0,
    QTYSETUP numeric(19,4) not null default 0,
    ReasonID integer references DBA.QZREASON,
    String2 varchar(80) not null default '',
    String3 varchar(80) not null default '',
    String4 varchar(80) not null default '',
    ROTNo varchar(15) references DBA.MF_OrderHdr (TrNo), -- inspection: the production order
    Changed_by varchar(12) not null default '',
    primary key (SiteID, Sys, LineNo),
    foreign key (SiteID, Sys) references DBA.INTransHdr on delete cascade,
    check (QT >= 0 and Qty >= 0)
)
-- The same for the cost that a recalculation writes on every line of the open orders.
with (fillfactor = 80);
comment on table DBA.INTransDtl is 'Lines of inventory documents. Storing one moves stock.';
create index on DBA.INTransDtl (ItemID, PeriodID);
create index on DBA.INTransDtl (OrderNo) where OrderNo is not null;
create index on DBA.INTransDtl (ROTNo) where ROTNo is not null;

-- record: INTL
-- header: INTransHdr
create table DBA.INTransLot (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null,
    LotID varchar(30) not null check (LotID <> ''),
    QT numeric(19,4) not null default 0,
    LocationID varchar(10),
    LocationID2 varchar(10),
    PeriodID integer not null default 0,
    ItemID varchar(30),
    TransCode smallint not null default 0,
    Expired date,
    Text1 varchar(30) not null default '',
    Text2 varchar(30) not null default '',
    UnitID varchar(5) not null default '',
    Qty numeric(19,4) not null default 0,
    ManualRef varchar(25) not null default '',
    Remarks varchar(80) not null default '',
    OrderNo varchar(15) not null default '', -- the production order that made the lot
    primary key (SiteID, Sys, LineNo, LotID),
    foreign key (SiteID, Sys, LineNo) references DBA.INTransDtl on delete cascade,
    check (QT >= 0 and Qty >= 0)
);
comment on table DBA.INTransLot is
    'The lots of a line. They make up its quantity and carry its item, locations and period.';

-- record: INT6
create table DBA.INTransHdrApproval (
    SiteID varchar(10) not null,
    Sys integer not null,
    ApproverNo smallint not null,
    ApproverID varchar(12) not null references DBA.QZUsers,
    Approved DBA.Flag not null default 0,
    GroupNo smallint not null default 0,
    Due DBA.Flag not null default 1,
    ApprovedDate date,
    primary key (SiteID, Sys, ApproverNo),
    unique (SiteID, Sys, ApproverID),
    foreign key (SiteID, Sys) references DBA.INTransHdr on delete cascade
);
comment on table DBA.INTransHdrApproval is 'One row for each approver of an inventory document.';

create table DBA.MF_QtyException (
    SiteID varchar(10) not null,
    Sys integer not null,
    LoginID text not null,
    OrderNo varchar(15),
    Reason varchar(255) not null,
    primary key (SiteID, Sys, LoginID),
    foreign key (SiteID, Sys) references DBA.INTransHdr on delete cascade
);
comment on table DBA.MF_QtyException is 'An approver''s consent to an issue beyond the plan.';

-- record: INT8
create table DBA.INTransFIFODtl (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null,
    FIFO_ID integer not null references DBA.INFIFOBALANCE,
    QT numeric(19,4) not null default 0,
    COGSUnit numeric(19,4) not null default 0,
    COGSUnit2 numeric(19,4) not null default 0,
    primary key (SiteID, Sys, LineNo, FIFO_ID),
    foreign key (SiteID, Sys, LineNo) references DBA.INTransDtl on delete cascade
);
comment on table DBA.INTransFIFODtl is 'A line''s cost layers, kept by the inventory application.';

-- record: QZAR
create table DBA.QZAdditionalRemarks (
    SiteID varchar(10) not null,
    Sys integer not null,
    App varchar(2) not null check (App in ('IN', 'MA')), -- inventory or machine usage
    Number integer not null default 0,
    Remarks varchar(1000) not null default '',
    Remarks2 numeric(19,4) not null default 0,
    primary key (SiteID, Sys, App, Number)
);
comment on table DBA.QZAdditionalRemarks is 'Remarks on a document.';

-- record: QZAD
create table DBA.QZAdditionalRemarksDetail (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null,
    App varchar(2) not null check (App in ('IN', 'MA')),
    Number integer not null default 0,
    Remarks varchar(1000) not null default '',
    Remarks2 numeric(19,4) not null default 0,
    primary key (SiteID, Sys, LineNo, App, Number)
);
comment on table DBA.QZAdditionalRemarksDetail is 'Remarks on a line.';

-- record: VSU
-- key: SiteID, Sys
create view DBA.VSUMINTRANSDTL as
select
    h.SiteID::varchar(10) as SiteID,
    h.Sys::integer as Sys,
    h.NetAmt::numeric(19,4) as TotalAmt,
    coalesce(d.Gross, 0)::numeric(19,4) as GrossAmt,
    coalesce(d.Discount, 0)::numeric(19,4) as DiscRnd,
    coalesce(d.Net - d.Gross + d.Discount, 0)::numeric(19,4) as TaxAmt,
    coalesce(d.Net, 0)::numeric(19,4) as NetAmt,
    h.NetAmt::numeric(19,4) as COGS1,
    coalesce(d.Cost2, 0)::numeric(19,4) as COGS2
from DBA.INTransHdr h
cross join lateral (select sum(GrossAmt) Gross, sum(DiscAmt) Discount, sum(NetAmt) Net,
                           sum(round(Qty * COGSUnit2, 4)) Cost2
                    from DBA.INTransDtl
                    where (SiteID, Sys) = (h.SiteID, h.Sys)) d;
comment on view DBA.VSUMINTRANSDTL is 'The totals of each inventory document.';

-- record: vMFIS
-- key: SiteID, Sys, LineNo
create view DBA.VMF_PRODUCTRECEIPTIS as
select
    h.SiteID::varchar(10) as SiteID,
    h.Sys::integer as Sys,
    d.LineNo::integer as LineNo,
    h.TrNo::varchar(15) as TrNo,
    h.TrDate::date as TrDate,
    h.OrderNo::varchar(15) as OrderNo
from DBA.INTransHdr h
join DBA.INTransDtl d on (d.SiteID, d.Sys) = (h.SiteID, h.Sys)
where h.TransCode = 5 and h.Mf = 1 and h.Pos_ = 0 and h.Void_ = 0;
comment on view DBA.VMF_PRODUCTRECEIPTIS is 'The finished-goods receipt lines open to inspection.';
