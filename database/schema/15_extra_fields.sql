-- Extra fields: which kind of document uses which field, and the code list behind each.

create table DBA.QZHeaderTransaction (
    ID varchar(3) not null check (ID in ('HT1', 'HT2', 'HT3', 'HT4', 'NHT', 'DHT')),
    TransCode citext not null,
    primary key (ID, TransCode)
);
comment on table DBA.QZHeaderTransaction is
    'The header extra fields that a kind of inventory document uses, by the name of the kind.';

create table DBA.QZDetailTransaction (
    ID varchar(3) not null check (ID in ('DT1', 'NDT', 'DT3', 'DT4', 'DT5')),
    TransCode citext not null,
    primary key (ID, TransCode)
);
comment on table DBA.QZDetailTransaction is
    'The line extra fields that a kind of inventory document uses, by the name of the kind.';

-- record: QZSMF
create table DBA.MF_SETUP (
    ID integer not null default 1 check (ID = 1),
    Dtl1Name varchar(25) not null default '', -- String1
    Dtl2Name varchar(25) not null default '', -- Numeric1
    Dtl3Name varchar(25) not null default '', -- String2
    Dtl4Name varchar(25) not null default '', -- String3
    Dtl5Name varchar(25) not null default '', -- String4
    Dtl6Name varchar(25) not null default '', -- Date1
    Lookup1 smallint not null default 0,
    Lookup2 smallint not null default 0,
    Lookup3 smallint not null default 0,
    Lookup4 smallint not null default 0,
    primary key (ID)
);
comment on table DBA.MF_SETUP is 'The one row that captions the extra fields of machine usage.';
insert into DBA.MF_SETUP default values;

-- record: QZH
create table DBA.QZHEADER1 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    primary key (ID)
);
comment on table DBA.QZHEADER1 is 'The codes of String1 on inventory headers.';

-- record: QZH2
create table DBA.QZHEADER2 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    primary key (ID)
);
comment on table DBA.QZHEADER2 is 'The codes of String2 on inventory headers.';

-- record: QZH3
create table DBA.QZHEADER3 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    primary key (ID)
);
comment on table DBA.QZHEADER3 is 'The codes of String3 on inventory headers.';

-- record: QZH4
create table DBA.QZHEADER4 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    primary key (ID)
);
comment on table DBA.QZHEADER4 is 'The codes of String4 on inventory headers.';

-- record: QZD1
create table DBA.QZDETAIL1 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    Blocked DBA.Flag not null default 0,
    primary key (ID)
);
comment on table DBA.QZDETAIL1 is 'The codes of String1 on inventory lines.';

-- record: QZD3
create table DBA.QZDETAIL2 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    Blocked DBA.Flag not null default 0,
    primary key (ID)
);
comment on table DBA.QZDETAIL2 is 'The codes of String2 on inventory lines.';

-- record: QZD4
create table DBA.QZDETAIL3 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    Blocked DBA.Flag not null default 0,
    primary key (ID)
);
comment on table DBA.QZDETAIL3 is 'The codes of String3 on inventory lines.';

-- record: QZD5
create table DBA.QZDETAIL4 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    Blocked DBA.Flag not null default 0,
    primary key (ID)
);
comment on table DBA.QZDETAIL4 is 'The codes of String4 on inventory lines.';

-- record: QZDMF
create table DBA.MF_DETAIL1 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    primary key (ID)
);
comment on table DBA.MF_DETAIL1 is 'The codes of String1 on machine-usage lines.';

-- record: QZDMF2
create table DBA.MF_DETAIL2 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    primary key (ID)
);
comment on table DBA.MF_DETAIL2 is 'The codes of String2 on machine-usage lines.';

-- record: QZDMF3
create table DBA.MF_DETAIL3 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    primary key (ID)
);
comment on table DBA.MF_DETAIL3 is 'The codes of String3 on machine-usage lines.';

-- record: QZDMF4
create table DBA.MF_DETAIL4 (
    ID varchar(80) not null,
    Description varchar(255) not null default '',
    primary key (ID)
);
comment on table DBA.MF_DETAIL4 is 'The codes of String4 on machine-usage lines.';
