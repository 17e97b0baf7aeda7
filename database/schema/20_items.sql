-- Items, their units, the places that hold them and how much is there.

-- record: INU2
create table DBA.INUNITSET (
    UnitSetID varchar(10) not null,
    Description varchar(50) not null default '',
    primary key (UnitSetID)
);
comment on table DBA.INUNITSET is 'Families of units that convert into each other.';

-- record: INU3
create table DBA.INUNITSETDTL (
    UnitSetID varchar(10) not null references DBA.INUNITSET on delete cascade,
    UnitID varchar(5) not null,
    Factor numeric(19,4) not null default 1 check (Factor > 0),
    primary key (UnitSetID, UnitID)
);
comment on table DBA.INUNITSETDTL is 'The units of a set. Factor is how many base units make one.';

-- record: INI26
create table DBA.INItem (
    ItemID varchar(30) not null,
    Description varchar(250) not null default '',
    ItemType smallint not null default 0, -- 0 material, 1 half made, 2 finished, 3 service
    Blocked DBA.Flag not null default 0,
    UnitSetID varchar(10) not null,
    Inventory_Unit varchar(5) not null,
    ProductionUnit varchar(5) not null,
    UNIT2 varchar(5),
    PriceUnit2 DBA.Flag not null default 0, -- priced by the second unit
    Purchase_Unit varchar(5),
    Purchase_Price numeric(19,4) not null default 0,
    VolumeItem DBA.Flag not null default 0, -- stocked as count x length x width x height
    VolumeUnit varchar(5),
    LotType smallint not null default 0, -- 1 or 2: tracked by lot
    CostMethod varchar(10) not null default 'STANDARD',
    StandardCost numeric(19,4) not null default 0 check (StandardCost >= 0), -- per inventory unit
    StockCOAID integer references DBA.GLCOA,
    ItemIDFG varchar(30) references DBA.INItem, -- the finished good that a half-made item becomes
    primary key (ItemID),
    foreign key (UnitSetID, Inventory_Unit) references DBA.INUNITSETDTL,
    foreign key (UnitSetID, ProductionUnit) references DBA.INUNITSETDTL,
    foreign key (UnitSetID, UNIT2) references DBA.INUNITSETDTL,
    foreign key (UnitSetID, Purchase_Unit) references DBA.INUNITSETDTL,
    foreign key (UnitSetID, VolumeUnit) references DBA.INUNITSETDTL
);
comment on table DBA.INItem is 'The item master.';

create view DBA.vMF_INItem as
select ItemID, coalesce(ItemIDFG, ItemID) as ItemIDFG
from DBA.INItem;
comment on view DBA.vMF_INItem is 'The finished good that each item is, or ends up as.';

create table DBA.INItemSpec (
    ItemID varchar(30) not null references DBA.INItem on delete cascade,
    Seq integer not null default 1,
    Line_ integer not null default 0,
    primary key (ItemID, Seq)
);
comment on table DBA.INItemSpec is 'How a finished good is made: Line_ lanes are slit from a roll.';

-- record: INB
create table DBA.INBASECOMP1 (
    ItemID varchar(30) not null,
    Description varchar(250) not null default '',
    primary key (ItemID)
);
comment on table DBA.INBASECOMP1 is 'What an order can name as its base component 1.';

-- record: INB2
create table DBA.INBASECOMP2 (
    ItemID varchar(30) not null,
    Description varchar(250) not null default '',
    primary key (ItemID)
);
comment on table DBA.INBASECOMP2 is 'What an order can name as its base component 2.';

-- record: INB3
create table DBA.INBASECOMP3 (
    ItemID varchar(30) not null,
    Description varchar(250) not null default '',
    primary key (ItemID)
);
comment on table DBA.INBASECOMP3 is 'What an order can name as its base component 3.';

-- record: INB4
create table DBA.INBASECOMP4 (
    ItemID varchar(30) not null,
    Description varchar(250) not null default '',
    primary key (ItemID)
);
comment on table DBA.INBASECOMP4 is 'What an order can name as its base component 4.';

-- record: INW
create table DBA.INWAREHOUSE (
    ID varchar(10) not null,
    Description varchar(50) not null default '',
    SiteID varchar(10) not null references DBA.QZSite,
    EntityID varchar(10) not null references DBA.QZENTITY,
    ShowUnitPrice DBA.Flag not null default 0,
    primary key (ID)
);
comment on table DBA.INWAREHOUSE is 'Warehouses. They give their locations a site and an entity.';

-- record: INL
create table DBA.INLOCATION (
    LocationID varchar(10) not null,
    WarehouseID varchar(10) not null references DBA.INWAREHOUSE,
    Description varchar(50) not null default '',
    LocationType smallint not null default 1, -- 1 store, 3 shop floor
    Building varchar(10) not null default '',
    Hall varchar(10) not null default '',
    Aisle varchar(10) not null default '',
    Column_ID varchar(10) not null default '',
    Row_ID varchar(10) not null default '',
    Bin_ID varchar(10) not null default '',
    CapacityM3 numeric(19,2) not null default 0,
    Blocked DBA.Flag not null default 0,
    QA_ DBA.Flag not null default 0, -- holds goods that wait for quality control
    AllowMinus DBA.Flag not null default 0,
    LotControlled DBA.Flag not null default 0,
    primary key (LocationID)
);
comment on table DBA.INLOCATION is 'The places that hold stock.';

-- record: INI27
create table DBA.INITEMBALANCE (
    ItemID varchar(30) not null references DBA.INItem,
    LocationID varchar(10) not null references DBA.INLOCATION,
    PeriodID integer not null references DBA.QZPeriod on delete cascade,
    EndQty numeric(19,4) not null default 0,
    primary key (ItemID, LocationID, PeriodID)
);
comment on table DBA.INITEMBALANCE is
    'Stock at the end of each period since the item first came to the location. No row means none.';
create index on DBA.INITEMBALANCE (PeriodID, ItemID);

-- record: VIN
-- key: ItemID, LocationID, PeriodID
create view DBA.VINITEMBALANCE as
select
    ItemID::varchar(30) as ItemID,
    LocationID::varchar(10) as LocationID,
    PeriodID::integer as PeriodID,
    EndQty::numeric(19,4) as EndQty
from DBA.INITEMBALANCE;
comment on view DBA.VINITEMBALANCE is 'Stock on hand by item, location and period.';

create table DBA.INLotMaster (
    ItemID varchar(30) not null references DBA.INItem,
    LotID varchar(30) not null,
    Expired date,
    ManualRef varchar(25) not null default '',
    OrderNo varchar(15) not null default '', -- the production order that made the lot
    primary key (ItemID, LotID)
);
comment on table DBA.INLotMaster is 'What is known of a lot wherever it lies, as its receipts told.';

create table DBA.INLotBalance (
    ItemID varchar(30) not null references DBA.INItem,
    LocationID varchar(10) not null references DBA.INLOCATION,
    LotID varchar(30) not null,
    PeriodID integer not null references DBA.QZPeriod on delete cascade,
    EndQty numeric(19,4) not null default 0,
    primary key (ItemID, LocationID, LotID, PeriodID)
);
comment on table DBA.INLotBalance is 'Stock of a lot at the end of each period. No row means none.';
-- Nearly every lot that there ever was is used up.
create index on DBA.INLotBalance (ItemID, LocationID, PeriodID, LotID) where EndQty <> 0;

-- record: INL2
-- key: ItemID, PeriodID, LocationID, LotID
create view DBA.INLOT as
select
    b.ItemID::varchar(30) as ItemID,
    b.PeriodID::integer as PeriodID,
    b.LocationID::varchar(10) as LocationID,
    b.LotID::varchar(30) as LotID,
    m.Expired::date as Expired,
    coalesce(m.ManualRef, '')::varchar(25) as ManualRef,
    coalesce(m.OrderNo, '')::varchar(15) as OrderNo
from DBA.INLotBalance b
left join DBA.INLotMaster m on (m.ItemID, m.LotID) = (b.ItemID, b.LotID);
comment on view DBA.INLOT is 'The lots of an item at a location in a period.';

-- record: vIL
-- key: ItemID, PeriodID, LocationID, LotID
create view DBA.VINLOT as
select
    ItemID::varchar(30) as ItemID,
    PeriodID::integer as PeriodID,
    LocationID::varchar(10) as LocationID,
    LotID::varchar(30) as LotID,
    EndQty::numeric(19,4) as EndQty
from DBA.INLotBalance;
comment on view DBA.VINLOT is 'Stock on hand by lot, in the inventory unit.';

-- record: INF
create table DBA.INFIFOBALANCE (
    FIFO_ID integer not null,
    FIFO_Date date,
    primary key (FIFO_ID)
);
comment on table DBA.INFIFOBALANCE is 'Cost layers, kept by the inventory application.';
