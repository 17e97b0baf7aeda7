-- The journals that manufacturing hands to the general ledger, and the variance allocation.

-- record: GLB2
create table DBA.GLBATCH (
    BatchID varchar(10) not null,
    Description varchar(50) not null default '',
    primary key (BatchID)
);
comment on table DBA.GLBATCH is 'Ledger batches.';

-- record: GLBU
create table DBA.GLBATCHUSERS (
    BatchID varchar(10) not null references DBA.GLBATCH on delete cascade,
    LoginID varchar(12) not null references DBA.QZUsers on delete cascade,
    primary key (BatchID, LoginID)
);
comment on table DBA.GLBATCHUSERS is 'The batches that a login may post to.';

-- Source, SiteID and Sys name what was posted, since two kinds of document may share a number.
-- For a variance allocation Sys is the period, and each entity has a journal of its own.
-- record: GLT6
create table DBA.GLTRHDR (
    JournalID integer not null generated always as identity,
    TrNo varchar(15) not null,
    Source varchar(3) not null check (Source in ('IN', 'HA', 'ORD', 'VAR')),
    SiteID varchar(10) not null,
    Sys integer not null,
    EntityID varchar(10) not null references DBA.QZENTITY,
    PeriodID integer not null references DBA.QZPeriod,
    TrDate date not null,
    BatchID varchar(10) not null references DBA.GLBATCH,
    JournalType varchar(5) not null default '',
    Added_by text not null default '',
    Posted DBA.Flag not null default 0, -- set by the general ledger
    primary key (JournalID),
    unique (Source, Sys, SiteID, EntityID)
);
comment on table DBA.GLTRHDR is 'One journal for each posted document.';
create unique index GLTRHDR_OnePerDocument on DBA.GLTRHDR (Source, Sys, SiteID) where Source <> 'VAR';
create index on DBA.GLTRHDR (TrNo);

create table DBA.GLTRDTL (
    JournalID integer not null references DBA.GLTRHDR on delete cascade,
    LineNo integer not null,
    COAID integer not null references DBA.GLCOA,
    OrderNo varchar(15), -- on work-in-process lines only
    Debit numeric(19,4) not null default 0,
    Credit numeric(19,4) not null default 0,
    primary key (JournalID, LineNo),
    check (least(Debit, Credit) = 0 and greatest(Debit, Credit) > 0)
);
comment on table DBA.GLTRDTL is 'The lines of a journal.';
create index on DBA.GLTRDTL (OrderNo) where OrderNo is not null;

-- record: MF_OVAP
create table DBA.MF_ORDERVARALLOCATIONPREPOST (
    PeriodID integer not null references DBA.QZPeriod,
    CrAcc integer not null references DBA.GLCOA,
    DbAcc integer not null references DBA.GLCOA,
    UseVar numeric(19,4) not null default 0,
    RemarksCr varchar(30) not null default '',
    RemarksDb varchar(30) not null default '',
    Type_ smallint not null check (Type_ in (1, 2)), -- 1 to stock, 2 to cost of goods sold
    Posted DBA.Flag not null default 0,
    primary key (PeriodID, CrAcc, DbAcc, Type_)
);
comment on table DBA.MF_ORDERVARALLOCATIONPREPOST is 'A period''s order variance, as allocated.';

-- record: MF_OVAPD
create table DBA.MF_OrderVarAllocationPrePostDtl (
    PeriodID integer not null,
    CrAcc integer not null,
    DbAcc integer not null,
    Type_ smallint not null,
    TrNo varchar(15) not null references DBA.MF_OrderHdr (TrNo),
    UseVar numeric(19,4) not null default 0,
    primary key (PeriodID, CrAcc, DbAcc, Type_, TrNo),
    foreign key (PeriodID, CrAcc, DbAcc, Type_) references DBA.MF_ORDERVARALLOCATIONPREPOST
        on delete cascade
);
comment on table DBA.MF_OrderVarAllocationPrePostDtl is 'The orders behind a row of an allocation.';
create index on DBA.MF_OrderVarAllocationPrePostDtl (TrNo);
