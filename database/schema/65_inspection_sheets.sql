-- Incoming-goods inspection sheets. The laboratory writes them; here they are only approved.

create table DBA.InItemSpecTplDtl (
    TplID integer not null,
    Seq integer not null,
    UseHD smallint not null default 0, -- 2: a heading, which has no results
    primary key (TplID, Seq)
);
comment on table DBA.InItemSpecTplDtl is 'The lines of an inspection template.';

-- record: INIIS
create table DBA.INItemInspectSheet (
    LaNo varchar(50) not null,
    Date_ date,
    PeriodID integer not null references DBA.QZPeriod,
    TrType varchar(5) references DBA.MF_TrType,
    TplID integer not null default 0,
    OrderNo varchar(15), -- the goods-in document and its line
    OrderLineNo integer not null default 0,
    SuppID varchar(10) references DBA.APSUPPLIER,
    ItemID varchar(30) not null references DBA.INItem,
    LocationID varchar(10) references DBA.INLOCATION, -- where the goods wait
    Size_ varchar(50) not null default '',
    ReceiptDate date,
    ArrivalDate date,
    InspectionDate date,
    Qty numeric(19,4) not null default 0,
    QtySmpl numeric(19,4) not null default 0,
    Unit varchar(5) not null default '',
    QtyAccepted numeric(19,4) not null default 0,
    QtyRejected numeric(19,4) not null default 0,
    Remark1 varchar(100) not null default '',
    Remark2 varchar(100) not null default '',
    Remark3 varchar(100) not null default '',
    TransferNo varchar(15) references DBA.INTransHdr (TrNo) on update cascade,
    ApprovalPK integer references DBA.QZAPPROVALSETDTL,
    Approved DBA.Flag not null default 0,
    Void_ DBA.Flag not null default 0,
    primary key (LaNo)
);
comment on table DBA.INItemInspectSheet is 'Inspection sheets of delivered goods.';
create index on DBA.INItemInspectSheet (TransferNo) where TransferNo is not null;

-- record: INIISD
create table DBA.INItemInspectSheetDtl (
    LaNo varchar(50) not null references DBA.INItemInspectSheet on delete cascade,
    Seq integer not null,
    No_ varchar(10) not null default '',
    Label1 varchar(100) not null default '',
    InspectionStd varchar(100) not null default '',
    Sample1 varchar(30) not null default '',
    Sample2 varchar(30) not null default '',
    Sample3 varchar(30) not null default '',
    Sample4 varchar(30) not null default '',
    Sample5 varchar(30) not null default '',
    Sample6 varchar(30) not null default '',
    Sample7 varchar(30) not null default '',
    Sample8 varchar(30) not null default '',
    Sample9 varchar(30) not null default '',
    Sample10 varchar(30) not null default '',
    Sample11 varchar(30) not null default '',
    Sample12 varchar(30) not null default '',
    Sample13 varchar(30) not null default '',
    Sample14 varchar(30) not null default '',
    Sample15 varchar(30) not null default '',
    primary key (LaNo, Seq)
);
comment on table DBA.INItemInspectSheetDtl is 'The tests of a sheet with their results.';

-- record: INIISAP
create table DBA.INItemInspectSheetApproval (
    LaNo varchar(50) not null references DBA.INItemInspectSheet on delete cascade,
    ApproverNo smallint not null,
    ApproverID varchar(12) not null references DBA.QZUsers,
    Approved DBA.Flag not null default 0,
    GroupNo smallint not null default 0,
    Due DBA.Flag not null default 1,
    primary key (LaNo, ApproverNo),
    unique (LaNo, ApproverID)
);
comment on table DBA.INItemInspectSheetApproval is 'One row for each approver of a sheet.';
