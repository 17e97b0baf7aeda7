-- Hours accounting, machine usage and roll labels.

-- record: HAH
create table DBA.MF_HATransHdr (
    SiteID varchar(10) not null references DBA.QZSite,
    Sys integer not null default 0,
    PeriodID integer not null references DBA.QZPeriod,
    EntityID varchar(10) not null references DBA.QZENTITY,
    XRPeriod integer references DBA.QzXrPeriod,
    TrNo varchar(15),
    OrderNo varchar(15) references DBA.MF_OrderHdr (TrNo),
    TrManualRef varchar(25) not null default '',
    TrManualRef2 varchar(25) not null default '',
    TrDate date,
    TrTime time,
    TrType varchar(5) references DBA.MF_TrType,
    TransCode smallint not null default 4 check (TransCode = 4),
    ProjectID varchar(10) references DBA.QZPROJECTS,
    HeaderNote varchar(500) not null default '',
    FooterNote varchar(500) not null default '',
    Labor varchar(10) references DBA.MF_CostCode,
    Shift varchar(10) references DBA.MF_Time,
    Added_by varchar(12) not null default '',
    Changed_by varchar(12) not null default '',
    Printed smallint not null default 0,
    Posted DBA.Flag not null default 0,
    Void_ DBA.Flag not null default 0,
    Approved DBA.Flag not null default 0,
    ApprovalPK integer references DBA.QZAPPROVALSETDTL,
    primary key (SiteID, Sys),
    constraint MF_HATransHdr_TrNo unique (TrNo)
)
-- Posting a month's hours sets the mark on every header: room on the page lets each such write stay in place, which it
-- can since no index of the header holds the mark (see MF_HATransHdrFigures).
with (fillfactor = 80);
comment on table DBA.MF_HATransHdr is 'Headers of hours documents: time spent on one order.';

-- record: HAF
-- The posted mark of an hours header, for the hours browse to sort by. The header keeps it itself, and this follows it;
-- its index is here, so that a month's posting writes it and not the header's dozen.
create table DBA.MF_HATransHdrFigures (
    SiteID varchar(10) not null,
    Sys integer not null,
    Posted DBA.Flag not null,
    primary key (SiteID, Sys),
    foreign key (SiteID, Sys) references DBA.MF_HATransHdr on update cascade on delete cascade
);
comment on table DBA.MF_HATransHdrFigures is 'The posted mark of hours headers, which the hours browse sorts by.';

-- record: HAD
-- header: MF_HATransHdr
create table DBA.MF_HATransDtl (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null default 0,
    PeriodID integer not null default 0,
    LineType smallint not null default 0, -- 1 operation, 2 activity
    OrderNo varchar(15),
    OperNo integer not null default 0,
    McID varchar(10) references DBA.MF_Machine,
    Seq integer not null default 0,
    ActivityID varchar(10) references DBA.MF_CostCode,
    SetupTime numeric(19,4) not null default 0, -- minutes
    ProdTime numeric(19,4) not null default 0,
    WaitTime numeric(19,4) not null default 0,
    Cost numeric(19,4) not null default 0,
    Remark varchar(25) not null default '',
    Start_HA_DATE date,
    Start_HA_TIME time,
    Finish_HA_DATE date,
    Finish_HA_TIME time,
    Changed_by varchar(12) not null default '',
    primary key (SiteID, Sys, LineNo),
    foreign key (SiteID, Sys) references DBA.MF_HATransHdr on delete cascade,
    check (least(SetupTime, ProdTime, WaitTime) >= 0)
);
comment on table DBA.MF_HATransDtl is 'Lines of hours documents.';

-- record: HAA
create table DBA.MF_HATransHdrApproval (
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
    foreign key (SiteID, Sys) references DBA.MF_HATransHdr on delete cascade
);
comment on table DBA.MF_HATransHdrApproval is 'One row for each approver of an hours document.';

-- record: MCH
create table DBA.MF_MCHTransHdr (
    SiteID varchar(10) not null references DBA.QZSite,
    Sys integer not null default 0,
    PeriodID integer not null references DBA.QZPeriod,
    EntityID varchar(10) not null references DBA.QZENTITY,
    TrNo varchar(15),
    TrManualRef varchar(25) not null default '',
    TrManualRef2 varchar(25) not null default '',
    TrDate date,
    TrTime time,
    TrType varchar(5) references DBA.MF_TrType,
    TransCode smallint not null default 5 check (TransCode = 5),
    ProjectID varchar(10) references DBA.QZPROJECTS,
    HeaderNote varchar(500) not null default '',
    FooterNote varchar(500) not null default '',
    McID varchar(15) references DBA.MF_Machine,
    Labor varchar(10) references DBA.MF_CostCode,
    Shift varchar(10) references DBA.MF_Time,
    Added_by varchar(12) not null default '',
    Changed_by varchar(12) not null default '',
    Printed smallint not null default 0,
    Posted DBA.Flag not null default 0,
    Void_ DBA.Flag not null default 0,
    Approved DBA.Flag not null default 0,
    ApprovalPK integer references DBA.QZAPPROVALSETDTL,
    ShiftName varchar(50), -- the shift's description, kept by the shift so that a list can sort on it
    primary key (SiteID, Sys),
    constraint MF_MCHTransHdr_TrNo unique (TrNo)
);
comment on table DBA.MF_MCHTransHdr is 'Headers of machine usage: one machine, one day, one shift.';
-- A plant that works without shifts leaves Shift empty, and such documents never collide.
create unique index MF_MCHTransHdr_UsageKey on DBA.MF_MCHTransHdr (TrDate, McID, Shift, Labor)
    where Void_ = 0;

-- record: MCD
-- header: MF_MCHTransHdr
create table DBA.MF_MCHTransDtl (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null default 0,
    PeriodID integer not null default 0,
    Type smallint not null default 0, -- 1 operation, 2 activity, 0 while being entered
    OrderNo varchar(15) references DBA.MF_OrderHdr (TrNo),
    TrNoRcp varchar(15),
    TrnoIssue varchar(15),
    trnoHrAC varchar(15),
    OperNo integer not null default 0,
    McID varchar(10) references DBA.MF_Machine,
    Seq integer not null default 0,
    BatchNo varchar(25) not null default '',
    ActivityID varchar(10) references DBA.MF_CostCode,
    SetupTime numeric(19,4) not null default 0, -- minutes
    ProdTime numeric(19,4) not null default 0,
    WaitTime numeric(19,4) not null default 0,
    ItemID varchar(30) references DBA.INItem,
    UnitID varchar(5) not null default '',
    QT numeric(19,4) not null default 0,
    Qty numeric(19,4) not null default 0,
    QTY2 numeric(19,4) not null default 0,
    Qty_Reject numeric(19,4) not null default 0,
    ReasonID integer references DBA.QZREASON,
    Remark varchar(100) not null default '',
    Start_MCH_DATE date,
    Start_MCH_TIME time,
    Finish_MCH_DATE date,
    Finish_MCH_TIME time,
    Backflush DBA.Flag not null default 0,
    Finish_Setup_DATE date,
    Finish_Setup_TIME time,
    Finish_Production_DATE date,
    Finish_Production_TIME time,
    Finish_Wait_DATE date,
    Finish_Wait_TIME time,
    String1 varchar(80) not null default '',
    Numeric1 numeric(19,4) not null default 0,
    Changed_by varchar(12) not null default '',
    String2 varchar(80) not null default '',
    String3 varchar(80) not null default '',
    String4 varchar(80) not null default '',
    Date1 date,
    primary key (SiteID, Sys, LineNo),
    foreign key (SiteID, Sys) references DBA.MF_MCHTransHdr on delete cascade,
    foreign key (TrNoRcp) references DBA.INTransHdr (TrNo)
        on update cascade on delete set null deferrable initially deferred,
    foreign key (TrnoIssue) references DBA.INTransHdr (TrNo)
        on update cascade on delete set null deferrable initially deferred,
    foreign key (trnoHrAC) references DBA.MF_HATransHdr (TrNo)
        on update cascade on delete set null deferrable initially deferred,
    check (least(QT, Qty_Reject, SetupTime, ProdTime, WaitTime) >= 0)
);
comment on table DBA.MF_MCHTransDtl is
    'Lines of machine usage, with the numbers of the receipt, issue and hours made from each.';
create index on DBA.MF_MCHTransDtl (OrderNo, OperNo);
create index on DBA.MF_MCHTransDtl (TrNoRcp) where TrNoRcp is not null;
create index on DBA.MF_MCHTransDtl (TrnoIssue) where TrnoIssue is not null;
create index on DBA.MF_MCHTransDtl (trnoHrAC) where trnoHrAC is not null;

-- record: MCA
create table DBA.MF_MCHTransHdrApproval (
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
    foreign key (SiteID, Sys) references DBA.MF_MCHTransHdr on delete cascade
);
comment on table DBA.MF_MCHTransHdrApproval is 'One row for each approver of machine usage.';

-- record: MFLB
create table DBA.MF_LabelHdr (
    SiteID varchar(10) not null,
    Sys integer not null,
    LineNo integer not null,
    LabelNo integer not null default 0, -- the lowest is the line's own label, the rest are slit
    PeriodID integer not null references DBA.QZPeriod,
    EntityID varchar(10) not null references DBA.QZENTITY,
    OrderNo varchar(15) references DBA.MF_OrderHdr (TrNo),
    RequestNo varchar(16) not null default '',
    NoRollAsal varchar(50) not null default '', -- the source roll
    Process integer not null default 0 check (Process between 0 and 5),
    PREFIX varchar(16) not null default '',
    NoPrt varchar(5) not null default '',
    NOSW varchar(5) not null default '',
    NOCOA varchar(5) not null default '',
    NoSlt varchar(5) not null default '',
    NOBAG varchar(5) not null default '',
    NoRollJadi varchar(50) not null default '', -- the finished roll: the six parts above, joined
    ItemID varchar(30) references DBA.INItem,
    QtyResult numeric(19,4) not null default 0 check (QtyResult >= 0),
    UnitID varchar(5) not null default '',
    NOLA1 varchar(50) not null default '',
    NOLA2 varchar(50) not null default '',
    NOLA3 varchar(50) not null default '',
    Remark varchar(1999) not null default '',
    primary key (SiteID, Sys, LineNo, LabelNo),
    constraint MF_LabelHdr_NoRollJadi unique (NoRollJadi)
);
-- A printed label is on its roll, so it outlives the line and the document it was made for, and keeps its number.
comment on table DBA.MF_LabelHdr is 'Roll labels. Only the label browses delete them.';
create index on DBA.MF_LabelHdr (OrderNo, SiteID, Sys, LineNo, LabelNo);
create index on DBA.MF_LabelHdr (RequestNo);

-- record: vMFLB
-- key: NoRollJadi
create view DBA.VMF_LabelHdr as
select
    NoRollJadi::varchar(50) as NoRollJadi,
    OrderNo::varchar(15) as OrderNo,
    RequestNo::varchar(16) as RequestNo,
    Process::integer as Process,
    PREFIX::varchar(16) as PREFIX,
    NoPrt::varchar(5) as NoPrt,
    NOSW::varchar(5) as NOSW,
    NOCOA::varchar(5) as NOCOA,
    NoSlt::varchar(5) as NoSlt,
    QtyResult::numeric(19,4) as QtyResult,
    Remark::varchar(1999) as Remark
from DBA.MF_LabelHdr;
comment on view DBA.VMF_LabelHdr is 'The rolls that a later roll can be made from.';
