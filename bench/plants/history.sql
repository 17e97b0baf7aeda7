-- Three years of finished orders: :size issues, receipts and inspections, ten to an order.

-- The demo plant starts at period 1, and 0 stands for no period.
insert into QZPeriod (PeriodID, Description, StartDate, EndDate, Status, IN_Status, GL_Status)
select -n, to_char(First, 'FMMonth YYYY'), First, First + interval '1 month - 1 day', 1, 1, 1
from generate_series(1, 34) n, QZPeriod, lateral (values (StartDate - n * interval '1 month')) m (First)
where PeriodID = 1;
update QZUsers set Period1 = -34;

-- The order on which the foreman reports: each line makes a receipt and a backflush issue, both with lots.
select pg_temp.Release(pg_temp.NewOrder('POB', 'PRN1', 100000, '{FILM,GLUE}'));

select pg_temp.StartModel(), pg_temp.FinishedOrder();
\o
-- They end before the demo's last closed month, whose variance is allocated and posted: an order closed in it since then
-- would have to wait for its allocation to be unposted.
select pg_temp.CopyModel(:size / 10 - 1, (select min(StartDate) from QZPeriod),
                         (select StartDate - 1 from QZPeriod where PeriodID = 1));
