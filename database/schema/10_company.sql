-- The company: accounts, sites, entities, periods, rates, business partners and settings.

-- record: GLC7, GLC
create table DBA.GLCOA (
    COAID integer not null,
    Code varchar(100) not null unique,
    LongDesc varchar(100) not null default '',
    primary key (COAID)
);
comment on table DBA.GLCOA is 'The chart of accounts.';

-- record: QZSI
create table DBA.QZSite (
    SiteID varchar(10) not null,
    Description varchar(50) not null default '',
    primary key (SiteID)
);
comment on table DBA.QZSite is 'The places where the company works.';

-- record: QZE
create table DBA.QZENTITY (
    EntityID varchar(10) not null,
    Description varchar(50) not null default '',
    ErrorCOAID integer references DBA.GLCOA,         -- the System Error Account
    WipCOAID integer references DBA.GLCOA,           -- work in process
    AppliedCOAID integer references DBA.GLCOA,       -- labour and machines applied
    VarianceCOAID integer references DBA.GLCOA,      -- order variance
    StockVarianceCOAID integer references DBA.GLCOA, -- variance in stock
    CogsCOAID integer references DBA.GLCOA,          -- cost of goods sold
    primary key (EntityID)
);
comment on table DBA.QZENTITY is 'The legal entities, each with the accounts that it posts to.';

-- record: QZP
create table DBA.QZPeriod (
    PeriodID integer not null,
    Description varchar(25) not null default '',
    StartDate date not null,
    EndDate date not null,
    GL_Status smallint not null default 0, -- the ledger: 0 open
    Status smallint not null default 0,    -- manufacturing: 0 open, 1 or 2 closed for entry
    IN_Status smallint not null default 0, -- inventory: 0 open
    primary key (PeriodID),
    check (StartDate <= EndDate),
    constraint QZPeriod_NoOverlap exclude using gist (daterange(StartDate, EndDate, '[]') with &&)
);
comment on table DBA.QZPeriod is 'Accounting periods, numbered consecutively in order of time.';

-- record: QZX2
create table DBA.QzXrType (
    XRType varchar(5) not null,
    Description varchar(40) not null default '',
    primary key (XRType)
);
comment on table DBA.QzXrType is 'Kinds of exchange rate, such as commercial and tax.';

-- record: QZX3, PTAX
create table DBA.QzXrPeriod (
    XRPeriod integer not null,
    Date1 date not null,
    Date2 date not null,
    XRType varchar(5) not null references DBA.QzXrType,
    primary key (XRPeriod),
    check (Date1 <= Date2)
);
comment on table DBA.QzXrPeriod is 'The days for which a set of exchange rates holds.';
create index on DBA.QzXrPeriod (XRType, XRPeriod);

-- record: QZX4
create table DBA.QZXRate (
    XRPeriod integer not null references DBA.QzXrPeriod on delete cascade,
    Ccy1 varchar(3) not null,
    Ccy2 varchar(3) not null,
    Rate numeric(19,4) not null default 0 check (Rate >= 0),
    primary key (XRPeriod, Ccy1, Ccy2)
);
comment on table DBA.QZXRate is 'How much of Ccy2 one Ccy1 buys in a rate period.';

-- record: QZP2
create table DBA.QZPROJECTS (
    ProjectID varchar(10) not null,
    Description varchar(50) not null default '',
    primary key (ProjectID)
);
comment on table DBA.QZPROJECTS is 'Projects that a document can be charged to.';

-- record: QZRS
create table DBA.QZREASON (
    ReasonID integer not null,
    Description varchar(50) not null default '',
    Trans smallint not null default 0, -- 0 for a reason to reject goods
    primary key (ReasonID)
);
comment on table DBA.QZREASON is 'Reason codes.';

-- record: QZEM
create table DBA.QZEMPLOYEE (
    EmployeeID varchar(10) not null,
    Name varchar(50) not null default '',
    primary key (EmployeeID)
);
comment on table DBA.QZEMPLOYEE is 'The people who crew the machines.';

-- record: APS4
create table DBA.APSUPPLIER (
    SuppID varchar(10) not null,
    SuppName varchar(200) not null default '',
    primary key (SuppID)
);
comment on table DBA.APSUPPLIER is 'Suppliers.';

-- record: ARC7, ARC, ARC2, ARC3
create table DBA.ARCUSTOMER (
    CustID varchar(10) not null,
    CustName varchar(200) not null default '',
    primary key (CustID)
);
comment on table DBA.ARCUSTOMER is 'Customers.';

-- record: ARS5
create table DBA.ARSALESREP (
    SalesRepID varchar(10) not null,
    Name_ varchar(50) not null default '',
    primary key (SalesRepID)
);
comment on table DBA.ARSALESREP is 'Sales representatives.';

-- record: QZC
create table DBA.QZCONFIG (
    Name varchar(50) not null,
    Scope varchar(10) not null default 'G',
    ScopeID varchar(20) not null default 'G',
    Value varchar(255) not null default '',
    primary key (Name, Scope, ScopeID)
);
comment on table DBA.QZCONFIG is 'Configuration switches. Scope G, G is the whole plant.';

-- record: QZS
create table DBA.QZSetup (
    ID integer not null default 1 check (ID = 1),
    Ccy1 varchar(3) not null default '', -- the currency of the books
    Ccy2 varchar(3) not null default '', -- the second currency in which costs are shown
    UseEntityType DBA.Flag not null default 0, -- a document takes the entity of its type
    Hdr1Name varchar(25) not null default '',
    Hdr2Name varchar(25) not null default '',
    Hdr3Name varchar(25) not null default '',
    Hdr4Name varchar(25) not null default '',
    Hdr5Name varchar(25) not null default '',
    HdrDate1 varchar(25) not null default '',
    Lookup1 smallint not null default 0,
    Lookup2 smallint not null default 0,
    Lookup3 smallint not null default 0,
    Lookup4 smallint not null default 0,
    Dtl1Name varchar(25) not null default '',
    Dtl2Name varchar(25) not null default '',
    Dtl3Name varchar(25) not null default '',
    Dtl4Name varchar(25) not null default '',
    Dtl5Name varchar(25) not null default '',
    DtlLookup1 smallint not null default 0,
    DtlLookup3 smallint not null default 0,
    DtlLookup4 smallint not null default 0,
    DtlLookup5 smallint not null default 0,
    -- The plant's own time zone, which dates what the database dates whatever zone a client has set: that of the
    -- server when the plant was installed, unless changed here.
    TimeZone text not null default current_setting('TimeZone') check (TimeZone <> ''),
    primary key (ID)
);
comment on table DBA.QZSetup is
    'The one row of plant-wide settings, with the captions of the inventory extra fields.';
insert into DBA.QZSetup default values;

create table DBA.QZCounter (
    Prefix varchar(9) not null,
    LastNo integer not null,
    primary key (Prefix)
);
comment on table DBA.QZCounter is 'The last document number given under each type and month.';

create table DBA.QZExceptionLog (
    LogID bigint generated always as identity,
    LoggedAt timestamptz not null default now(),
    LoginID text not null,
    Severity integer not null,
    LogText text not null,
    Module text not null,
    Category text not null,
    DocumentName text not null,
    primary key (LogID)
);
comment on table DBA.QZExceptionLog is 'The audit log. Lines are only ever added.';
create index on DBA.QZExceptionLog (LoginID, LoggedAt);

-- record: QZPBR
create table DBA.QZ_PRINTBUTTONREPORTFILE (
    ReportID varchar(10) not null,
    Caption varchar(32) not null default '',
    ReportFile varchar(254) not null default '',
    primary key (ReportID)
);
comment on table DBA.QZ_PRINTBUTTONREPORTFILE is
    'Caption and report of each print button. An id ending in R only captions a Reprint button.';

-- record: QZPBP
create table DBA.QZ_PRINTBUTTONPARAMETER (
    ReportID varchar(10) not null references DBA.QZ_PRINTBUTTONREPORTFILE on delete cascade,
    ParameterName varchar(20) not null,
    DataType varchar(10) not null default '',  -- Date, String, or anything else for a number
    SourceKind varchar(1) not null default '', -- S system value, E expression, U literal
    Value varchar(255) not null default '',
    primary key (ReportID, ParameterName)
);
comment on table DBA.QZ_PRINTBUTTONPARAMETER is 'The values that a print button hands its report.';
