-- Orders for the benchmarks' plants, entered through the database's own routines in the demo plant's shorthand.

-- An order with its request, both waiting for approval. It makes pouches in one operation, and plans a kilo of each
-- material for every 100 of them.
create function pg_temp.NewOrder(p_TrType text, p_McID text, p_Qty numeric, p_Materials text[]) returns text
language plpgsql as $$
declare
    v_Request MF_PRTransHdr;
    v_Order MF_OrderHdr;
    v_Sys2 integer;
begin
    insert into MF_PRTransHdr (SiteID, PeriodID, EntityID, XRPeriod, TrNo, TrType, TrDate, TrTime, ItemID, QT, UnitID)
    values ('MAIN', 2, 'PACK', 2, GetNewMFNo('PR', 2), 'PR', current_date, '00:00', 'POUCH', p_Qty, 'PCS')
    returning * into v_Request;
    insert into MF_PRTransDtl (SiteID, Sys, LineNo, ItemID, QT, UnitID)
    values ('MAIN', v_Request.Sys, 1, 'POUCH', p_Qty, 'PCS');

    insert into MF_OrderHdr (SiteID, PeriodID, EntityID, TrNo, TrType, TrDate, TrTime, TrManualRef, TrManualRef2,
                             ItemID, UnitID, LocationID, Qty_init, Qty_ordered, Status)
    values ('MAIN', 2, 'PACK', GetNewMFNo(p_TrType, 2), p_TrType, current_date, '00:00',
            replace(v_Request.TrNo, 'PR', 'JB'), v_Request.TrNo || v_Request.SeqNo,
            'POUCH', 'PCS', 'FLOOR', p_Qty, p_Qty, 3)
    returning * into v_Order;
    insert into MF_OrderDtl (SiteID, Sys, OperNo, WCID, Qty_ordered)
    select 'MAIN', v_Order.Sys, 10, WCID, p_Qty from MF_Machine where McID = p_McID
    returning Sys2 into v_Sys2;
    insert into MF_OrderDtlMch (Sys2, OperNo, McID, Seq, ProdRate, Qty_ordered)
    values (v_Sys2, 10, p_McID, 1, 600, p_Qty);
    insert into MF_OrderDtlMat (Sys2, OperNo, ItemID, UnitID, Qty_est)
    select v_Sys2, 10, unnest(p_Materials), 'KG', p_Qty / 100;

    perform CreateApprovalRows('MFR', 'MAIN', v_Request.Sys, 'PLAIN', 0),
            CreateApprovalRows('MFO', 'MAIN', v_Order.Sys, 'PLAIN', 0);
    return v_Order.TrNo;
end
$$;

-- Approves an order and its request.
create function pg_temp.Release(p_OrderNo text) returns text
language sql as $$
    select pg_temp.Mark(left(TrManualRef2, -1), 'MANAGER') from MF_OrderHdr where TrNo = p_OrderNo;
    select pg_temp.Mark(p_OrderNo, 'MANAGER');
$$;

-- Buys in what an order plans and issues it in equal parts, each with a line for every material. The stock ends as it
-- was, so a copy of these documents needs no balance changed.
create function pg_temp.Supply(p_OrderNo text, p_TrType text, p_Issues integer) returns void
language plpgsql as $$
declare
    v_GoodsIn constant text := pg_temp.Document('GI');
    v_TrNo text;
begin
    for n in 0..p_Issues loop
        v_TrNo := case n when 0 then v_GoodsIn else pg_temp.Document(p_TrType, p_OrderNo) end;
        perform pg_temp.Line(v_TrNo, ItemID, Qty_est / case n when 0 then 1 else p_Issues end, null, null,
                             case when KeptByLot(ItemID, 'FLOOR') then v_GoodsIn end)
        from PlannedMaterial where OrderNo = p_OrderNo;
        perform pg_temp.Mark(v_TrNo, Login) from unnest('{FOREMAN,MANAGER}'::text[]) Login;
    end loop;
end
$$;

-- An order from start to finish: five issues, three shifts of machine usage with their rolls, receipts and hours, and
-- two inspections, all posted, and its goods shipped. Where any one approver will do, it is the foreman, so the
-- manager's rows stay open on finished documents as they do in a real plant.
create function pg_temp.FinishedOrder() returns void
language plpgsql as $$
declare
    v_OrderNo constant text := pg_temp.Release(pg_temp.NewOrder('PO', 'BAG1', 1500, '{FILM,GLUE}'));
    v_Sys constant integer := pg_temp.SysOf(v_OrderNo);
    v_Usage text;
    v_Inspection text;
begin
    perform pg_temp.Supply(v_OrderNo, 'IM', 5);
    for n in 1..3 loop
        v_Usage := pg_temp.Mark(pg_temp.Usage('BAG1', n::text, v_OrderNo, 10, 500, 5, 15, 300, 0), 'FOREMAN');
        insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, OrderNo, RequestNo, Process, PREFIX, NoPrt,
                                 NoRollJadi, ItemID, QtyResult, UnitID)
        select SiteID, pg_temp.SysOf(v_Usage), 1, 2, EntityID, TrNo, TrManualRef2, 1, TrManualRef2, 'P' || n,
               TrManualRef2 || 'P' || n, ItemID, 500, UnitID
        from MF_OrderHdr where TrNo = v_OrderNo;
        continue when n = 3;
        v_Inspection := pg_temp.Inspect(pg_temp.ReceiptOf(v_Usage), 10);
        insert into INTransLot (SiteID, Sys, LineNo, LotID, QT)
        values ('MAIN', pg_temp.SysOf(v_Inspection), 1, v_OrderNo, 10);
    end loop;
    perform pg_temp.Line(pg_temp.Document('SH'), 'POUCH', 1480, null, null, v_OrderNo);

    perform pg_temp.Mark(TrNo, 'FOREMAN') from AnyDocument where Sys > v_Sys and Approved = 0;
    perform MF_Posting(SiteID, Sys, 'HISTORY') from INTransHdr where Sys > v_Sys and Mf <> 0;
    perform MF_HAPosting(SiteID, Sys, 'HISTORY') from MF_HATransHdr where Sys > v_Sys;
    perform MF_ClosePO('A', 'Z', v_OrderNo, v_OrderNo, 1, current_date, 0, 'MANAGER');
    perform MF_OrderPosting('MAIN', v_Sys, 'HISTORY');
end
$$;
