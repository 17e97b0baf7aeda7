-- A month that waits for its end: :size approved issues of five lines, each for an order of its own, and as many posted
-- orders whose variance is to be allocated.

-- They have a type of their own, so that a batch can hold just them.
insert into QZTRTYPE (TrType, Description, TransCode, UseMF, ApprovalSetID, SiteID, EntityID)
values ('IW', 'Waiting issue', 6, 1, 'SEQ', 'MAIN', 'PACK');
insert into QZTrTypeUsers values ('IW', 'MANAGER');

select pg_temp.StartModel(), pg_temp.FinishedOrder();
select pg_temp.Supply(pg_temp.Release(pg_temp.NewOrder('PO', 'BAG1', 1000, '{FILM,INK,GLUE,FOIL,PAPER}')), 'IW', 1);
\o
select pg_temp.CopyModel(:size - 1, StartDate, EndDate) from QZPeriod where PeriodID = 2;
