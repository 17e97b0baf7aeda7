-- :size documents that wait for the manager, spread over the workbench's nine kinds.

create function pg_temp.Pending(p_OrderNo text, n integer) returns void
language plpgsql as $$
declare
    v_Hours MF_HATransHdr;
begin
    perform pg_temp.NewOrder('PO', 'BAG1', 1000, '{PAPER}');
    perform pg_temp.Line(pg_temp.Document(TrType, p_OrderNo), 'PAPER', 1) from unnest('{TR,RT,IMQ}'::text[]) TrType;

    -- A machine has one usage document a shift. This one brings a receipt.
    insert into MF_Machine (McID, WCID) values ('W' || n, '5');
    perform pg_temp.Usage('W' || n, '1', p_OrderNo, 10, 100, 0, 10, 45, 5);

    insert into MF_HATransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, OrderNo, TrDate, TrTime, Labor, Shift)
    values ('MAIN', 2, 'PACK', GetNewMFNo('HA', 2), 'HA', p_OrderNo, current_date, '00:00', 'OPER', '1')
    returning * into v_Hours;
    insert into MF_HATransDtl (SiteID, Sys, LineType, OperNo, ActivityID, ProdTime)
    values ('MAIN', v_Hours.Sys, 2, 10, 'CLEAN', 30);
    perform pg_temp.Submit(v_Hours.TrNo);

    insert into INItemInspectSheet (LaNo, Date_, PeriodID, TrType, ItemID, LocationID, Qty, Unit, QtyAccepted)
    values ('LAB-' || n, current_date, 2, 'LAB', 'RESIN', 'QC', 100, 'KG', 100);
    insert into INItemInspectSheetDtl (LaNo, Seq, Label1, Sample1) values ('LAB-' || n, 1, 'Melt index', '2.0');
    perform CreateApprovalRows('INI', 'LAB-' || n, 0, 'PLAIN', 0);
end
$$;

-- Each document moves a kilo of paper, which the demo plant's stock would run out of after a few thousand. So as much
-- comes in first, approved, where the documents take it from.
select pg_temp.Document('GI') as goods_in \gset
select pg_temp.Line(:'goods_in', 'PAPER', :size, null, LocationID) from unnest('{FLOOR,STORE}'::text[]) LocationID;
select pg_temp.Mark(:'goods_in', Login) from unnest('{FOREMAN,MANAGER}'::text[]) Login;

select pg_temp.Release(pg_temp.NewOrder('PO', 'BAG1', 100000, '{PAPER}')) as order_no \gset
-- In stretches of their own transactions: one transaction that updates the same counters and balances thousands of
-- times slows down with every update.
select format('select pg_temp.Pending(%L, n) from generate_series(%s, %s) n', :'order_no', n, least(n + 99, :size / 9))
from generate_series(1, :size / 9, 100) n \gexec
select pg_temp.Line(pg_temp.Document('IMQ', :'order_no'), 'PAPER', 1) from generate_series(1, :size % 9);
