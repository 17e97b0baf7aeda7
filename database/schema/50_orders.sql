-- Production requests and orders. Planning writes them; the shop floor reports against them.

-- record: PRH
create table DBA.MF_PRTransHdr (
    SiteID varchar(10) not null references DBA.QZSite,
    Sys integer not null default 0,
    PeriodID integer not null references DBA.QZPeriod,
    EntityID varchar(10) not null references DBA.QZENTITY,
    XRPeriod integer references DBA.QzXrPeriod,
    TrNo varchar(15) unique,
    SeqNo integer not null default 1, -- orders quote the request as TrNo followed by SeqNo
    TrManualRef varchar(25) not null default '',
    TrManualRef2 varchar(25) not null default '',
    TrDate date,
    TrTime time,
    TrType varchar(5) references DBA.MF_TrType,
    ProjectID varchar(10) references DBA.QZPROJECTS,
    LocationID varchar(10) references DBA.INLOCATION,
    RequestorID varchar(10) not null default '',
    ItemID varchar(30) references DBA.INItem,
    RouID integer not null default 0,
    QT numeric(19,4) not null default 0,
    UnitID varchar(5) not null default '',
    Start_Date_DATE date,
    Start_Date_TIME time,
    Finish_Date_DATE date,
    Finish_Date_TIME time,
    HeaderNote varchar(500) not null default '',
    FooterNote varchar(500) not null default '',
    ApprovalPK integer references DBA.QZAPPROVALSETDTL,
    Approved DBA.Flag not null default 0,
    Posted DBA.Flag not null default 0,
    Void_ DBA.Flag not null default 0,
    primary key (SiteID, Sys)
);
comment on table DBA.MF_PRTransHdr is 'Production requests.';
create index on DBA.MF_PRTransHdr ((TrNo || SeqNo::text));

-- record: PRD
create table DBA.MF_PRTransDtl (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null,
    ItemID varchar(30) references DBA.INItem,
    QT numeric(19,4) not null default 0,
    UnitID varchar(5) not null default '',
    Remark varchar(25) not null default '',
    primary key (SiteID, Sys, LineNo),
    foreign key (SiteID, Sys) references DBA.MF_PRTransHdr on delete cascade
);
comment on table DBA.MF_PRTransDtl is 'The lines of a production request.';

-- record: MFPR
create table DBA.MF_PRTransHdrApproval (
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
    foreign key (SiteID, Sys) references DBA.MF_PRTransHdr on delete cascade
);
comment on table DBA.MF_PRTransHdrApproval is 'One row for each approver of a request.';

-- Status: below 2 planned, 2 not yet open, 3 running, 4 running with goods received, 5 closed,
-- 6 closed and posted.
-- record: MFOH2
create table DBA.MF_OrderHdr (
    SiteID varchar(10) not null references DBA.QZSite,
    Sys integer not null default 0,
    PeriodID integer not null references DBA.QZPeriod,
    EntityID varchar(10) not null references DBA.QZENTITY,
    PegNo varchar(20) not null default '', -- what the orders that feed this one quote as PegProdNo
    TransCode smallint not null default 1, -- 0 purchase request, 1 production, 2 service
    TrType varchar(5) references DBA.MF_TrType,
    TrNo varchar(15) unique,
    TrManualRef varchar(25) not null default '',
    TrManualRef2 varchar(25) not null default '', -- the production request
    TrDate date,
    TrTime time,
    ProjectID varchar(10) references DBA.QZPROJECTS,
    ItemID varchar(30) not null references DBA.INItem,
    UnitID varchar(10) not null,
    LocationID varchar(10) references DBA.INLOCATION,
    RouID integer not null default 0,
    Rework_ DBA.Flag not null default 0,
    AllowOverQty DBA.Flag not null default 0,
    Qty_init numeric(19,4) not null default 0,
    Qty_ordered numeric(19,4) not null default 0,
    Qty_received numeric(19,4) not null default 0,
    Qty_completed numeric(19,4) not null default 0,
    Qty_Rejected numeric(19,4) not null default 0,
    Start_est_DATE date,
    Start_est_TIME time,
    Finish_est_DATE date,
    Finish_est_TIME time,
    PegProdNo varchar(20) not null default '',
    PegSONo varchar(20) not null default '',
    BaseComp1 varchar(30) references DBA.INBASECOMP1,
    BaseComp2 varchar(30) references DBA.INBASECOMP2,
    BaseComp3 varchar(30) references DBA.INBASECOMP3,
    BaseComp4 varchar(30) references DBA.INBASECOMP4,
    Remarks varchar(255) not null default '',
    Added_by varchar(12) not null default '',
    Changed_by varchar(12) not null default '',
    Status smallint not null default 0 check (Status between 0 and 6),
    Date_Closed date,
    MaterialCost numeric(19,4) not null default 0, -- these three as of the last recalculation
    ConversionCost numeric(19,4) not null default 0,
    ReceivedValue numeric(19,4) not null default 0,
    Variance numeric(19,4) not null default 0, -- what posting took out of work in process
    ApprovalPK integer references DBA.QZAPPROVALSETDTL,
    Approved DBA.Flag not null default 0,
    Posted DBA.Flag not null default 0,
    Void_ DBA.Flag not null default 0,
    primary key (SiteID, Sys)
)
-- A recalculation writes the costs of every open order, which no index holds: room on the page keeps it in place.
with (fillfactor = 80);
comment on table DBA.MF_OrderHdr is 'Production orders, with their progress in the order''s unit.';
create index on DBA.MF_OrderHdr (TrManualRef2, Status);
create index on DBA.MF_OrderHdr (TrNo) where Status < 5;
create index on DBA.MF_OrderHdr (Status);
create index on DBA.MF_OrderHdr (Date_Closed);
create index on DBA.MF_OrderHdr (PegProdNo);

-- record: MFOD3
create table DBA.MF_OrderDtl (
    Sys2 integer not null generated by default as identity,
    SiteID varchar(10) not null,
    Sys integer not null,
    OperNo integer not null,
    PrevOperNo integer not null default 0,
    NextOperNo integer not null default 99999, -- 99999 on the last operation
    WCID varchar(10) references DBA.MF_WORKCENTER,
    Start_est_DATE date,
    Finish_est_DATE date,
    Qty_ordered numeric(19,4) not null default 0,
    Qty_completed numeric(19,4) not null default 0,
    primary key (Sys2),
    unique (SiteID, Sys, OperNo),
    foreign key (SiteID, Sys) references DBA.MF_OrderHdr on delete cascade
);
comment on table DBA.MF_OrderDtl is 'The operations of an order.';

-- record: MFOD2
create table DBA.MF_OrderDtlMch (
    Sys2 integer not null references DBA.MF_OrderDtl on delete cascade,
    OperNo integer not null,
    McID varchar(10) not null references DBA.MF_Machine,
    Seq integer not null,
    Start_est_DATE date,
    Finish_est_DATE date,
    ProdRate numeric(19,2) not null default 0,
    ToolkitID varchar(30) not null default '',
    Qty_ordered numeric(19,4) not null default 0,
    Qty_completed numeric(19,4) not null default 0,
    primary key (Sys2, Seq)
);
comment on table DBA.MF_OrderDtlMch is 'The planned machine steps of an operation.';

-- record: MFOD
create table DBA.MF_OrderDtlMat (
    PKSys integer not null generated by default as identity,
    Sys2 integer not null references DBA.MF_OrderDtl on delete cascade,
    OperNo integer not null,
    ItemID varchar(30) not null references DBA.INItem,
    UnitID varchar(5) not null,
    Qty_est numeric(19,4) not null default 0,
    Qty_act numeric(19,4) not null default 0,
    Qty_transferred numeric(19,4) not null default 0,
    primary key (PKSys),
    unique (Sys2, ItemID)
);
comment on table DBA.MF_OrderDtlMat is 'The planned materials of an operation.';

create table DBA.MF_OrderPurchase (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null default 1,
    Status smallint not null default 0, -- 1: not yet transferred to purchasing
    primary key (SiteID, Sys, LineNo),
    foreign key (SiteID, Sys) references DBA.MF_OrderHdr on delete cascade
);
comment on table DBA.MF_OrderPurchase is 'Purchases that an order depends on.';

-- record: MFOH
create table DBA.MF_OrderHdrApproval (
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
    foreign key (SiteID, Sys) references DBA.MF_OrderHdr on delete cascade
);
comment on table DBA.MF_OrderHdrApproval is 'One row for each approver of an order.';

-- record: VMFPR
-- key: SiteID, Sys
create view DBA.vMF_PRTransHdr as
select
    r.SiteID::varchar(10) as SiteID,
    r.Sys::integer as Sys,
    (r.TrNo || r.SeqNo::text)::varchar(26) as TrNoSeq,
    r.Approved::smallint as Approved,
    o.Closable::integer::smallint as AllowClose_,
    o.Reopenable::integer::smallint as AllowReopen_
from DBA.MF_PRTransHdr r
join (select TrManualRef2, bool_or(Status = 4) Closable, bool_or(Status = 5) Reopenable
      from DBA.MF_OrderHdr
      where TransCode = 1 and Void_ = 0 and Status in (4, 5)
      group by TrManualRef2) o on o.TrManualRef2 = r.TrNo || r.SeqNo::text
where r.Void_ = 0;
comment on view DBA.vMF_PRTransHdr is 'The requests that have orders to close or to reopen.';

create table DBA.MF_MRVPP (
    Sys integer not null generated by default as identity,
    TrDate date not null,
    McID varchar(10) not null references DBA.MF_Machine,
    Shift varchar(10) not null references DBA.MF_Time,
    Approved DBA.Flag not null default 0,
    Void_ DBA.Flag not null default 0,
    primary key (Sys)
);
comment on table DBA.MF_MRVPP is 'Machine production plans: one machine, one day, one shift.';
create index on DBA.MF_MRVPP (TrDate, McID, Shift);

create table DBA.MF_MRVPPDtl (
    Sys integer not null references DBA.MF_MRVPP on delete cascade,
    OrderNo varchar(15) not null references DBA.MF_OrderHdr (TrNo) on delete cascade,
    OperationNo integer not null,
    primary key (Sys, OrderNo, OperationNo)
);
comment on table DBA.MF_MRVPPDtl is 'The operations on a machine production plan.';
