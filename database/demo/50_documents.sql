-- What has happened in the demo plant so far. The machines numbered 1 are left free for whoever tries it out.

-- This month's work was done on its first day, so that what is entered later stands apart from it.
create function pg_temp.PlantDay() returns date
language sql stable
return (select StartDate from QZPeriod where PeriodID = 2);

-- Opening stock.
do $$
declare
    v_TrNo constant text := pg_temp.Document('GI', null, (select StartDate from QZPeriod where PeriodID = 1));
begin
    perform pg_temp.Line(v_TrNo, ItemID, Qty, null, LocationID, LotID, current_date + Keeps)
    from (values ('FILM', 5000, 'FLOOR', null, null), ('INK', 100, 'FLOOR', null, null),
                 ('FOAM', 50, 'FLOOR', null, null), ('GLUE', 50, 'FLOOR', 'G-LATE', 180),
                 ('GLUE', 6, 'FLOOR', 'G-SOON', 30), ('FOIL', 10, 'FLOOR', null, null),
                 ('CORE', 1000, 'FLOOR', null, null), ('PAPER', 1000, 'FLOOR', null, null),
                 ('FILM', 2000, 'STORE', null, null), ('PAPER', 3000, 'STORE', null, null),
                 ('RESIN', 300, 'QC', null, null), ('PAPER', 1000, 'TRADE', null, null),
                 ('FILM', 500, 'NORTH', null, null))
        s (ItemID, Qty, LocationID, LotID, Keeps);
end
$$;

-- Four orders from start to finish. The trading entity's are closed; two are posted, one of them last month.
do $$
declare
    v_Run record;
begin
    for v_Run in
        select * from (values ('PO-OLD', 'BAG3', '1', (select EndDate from QZPeriod where PeriodID = 1)),
                              ('PO-POSTED', 'PRN2', '3', pg_temp.PlantDay()),
                              ('PO-CLOSED', 'BAG3', '2', pg_temp.PlantDay()),
                              ('PO-DONE', 'BAG3', '3', pg_temp.PlantDay())) r (OrderNo, McID, Shift, TrDate)
    loop
        perform pg_temp.Line(pg_temp.Document('IM', OrderNo, v_Run.TrDate), ItemID, Qty_est),
                pg_temp.Usage(v_Run.McID, v_Run.Shift, OrderNo, 10, OperationQty, 0, 20, 100, 0, v_Run.TrDate)
        from PlannedMaterial where OrderNo = v_Run.OrderNo;
        perform pg_temp.ApproveDocumentsOf(v_Run.OrderNo);
        continue when v_Run.OrderNo = 'PO-DONE';

        perform pg_temp.PostAll('TRADE', pg_temp.PeriodOf(v_Run.TrDate), 'HISTORY');
        perform MF_ClosePO('A', 'Z', v_Run.OrderNo, v_Run.OrderNo, 1, v_Run.TrDate, 0, 'MANAGER');
        perform MF_OrderPosting('MAIN', pg_temp.SysOf(v_Run.OrderNo), 'HISTORY') where v_Run.OrderNo <> 'PO-CLOSED';
    end loop;
end
$$;
select pg_temp.Line(pg_temp.Document('SH', null, pg_temp.PlantDay()), 'LINER', 2400, null, 'TRADE');
select MF_OrderVarianceAllocation(1), MF_VarAllocationPost('MAIN', 'TRADE', 1, 'MFVAR', 'HISTORY');
select MF_OrderVarianceAllocation(2);
update GLTRHDR set Posted = 1 where PeriodID = 1;
update QZPeriod set Status = 1, IN_Status = 1, GL_Status = 1 where PeriodID = 1;

-- A printed roll that waits for the slitter.
insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, OrderNo, RequestNo, Process, PREFIX, NoPrt,
                         NoRollJadi, ItemID, QtyResult, UnitID, Remark)
values ('MAIN', pg_temp.SysOf(pg_temp.Usage('PRN2', '2', 'PO-PRINT', 10, 5000, 0, 40, 120, 0, pg_temp.PlantDay())), 1, 2, 'PACK',
        'PO-PRINT', 'REQ-ROLLS1', 1, 'REQ-ROLLS1', 'P1', 'REQ-ROLLS1P1', 'WEB', 5000, 'M', 'Wound print side out');
select pg_temp.ApproveDocumentsOf('PO-PRINT');

-- Pouches in a lot. The receipt carries the mark (MfRet 9) that lets its lot be relabelled after approval.
select pg_temp.Usage('BAG3', '1', 'PO-LOTS', 10, 400, 0, 15, 60, 0, pg_temp.PlantDay());
update INTransHdr set MfRet = 9 where OrderNo = 'PO-LOTS';
select pg_temp.ApproveDocumentsOf('PO-LOTS');

-- An order in full swing, with three documents of each kind waiting for approval.
select pg_temp.Usage('PRN2', '1', 'PO-SACKS', 10, 1000, 0, 30, 90, 0, pg_temp.PlantDay());
select pg_temp.ApproveDocumentsOf('PO-SACKS');
do $$
declare
    v_Day constant date := pg_temp.PlantDay();
    v_Hours MF_HATransHdr;
    v_Usage text;
begin
    for n in 1..3 loop
        perform pg_temp.Line(pg_temp.Document('TR', 'PO-SACKS', v_Day), 'PAPER', 100);
        perform pg_temp.Line(pg_temp.Document('RT', 'PO-SACKS', v_Day), 'PAPER', 5);
        perform pg_temp.Line(pg_temp.Document('IMQ', 'PO-SACKS', v_Day), 'PAPER', 50);
        v_Usage := pg_temp.Usage('BAG2', n::text, 'PO-SACKS', 20, 200, 5, 10, 45, 5, v_Day);

        insert into MF_HATransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, OrderNo, TrManualRef2, TrDate, TrTime,
                                   Labor, Shift, Added_by)
        values ('MAIN', 2, 'PACK', GetNewMFNo('HA', 2), 'HA', 'PO-SACKS', 'REQ-SACKS', v_Day, '00:00', 'OPER',
                n::text, 'CLERK')
        returning * into v_Hours;
        insert into MF_HATransDtl (SiteID, Sys, LineType, OperNo, ActivityID, ProdTime, Remark, Start_HA_DATE,
                                   Start_HA_TIME, Finish_HA_DATE, Finish_HA_TIME)
        values ('MAIN', v_Hours.Sys, 2, 20, 'CLEAN', 30, 'Cleaned sealing bars', v_Day, '07:00', v_Day,
                '07:30');
        perform pg_temp.Submit(v_Hours.TrNo);

        insert into INItemInspectSheet (LaNo, Date_, PeriodID, TrType, TplID, OrderNo, OrderLineNo, SuppID, ItemID,
                                        LocationID, Size_, ReceiptDate, ArrivalDate, InspectionDate, Qty, QtySmpl, Unit,
                                        QtyAccepted, QtyRejected, Remark2)
        values ('SHEET-' || n, v_Day, 2, case n when 3 then 'LAB' else 'LQC' end, 1, 'DN-10' || n, 1, 'POLY',
                'RESIN', 'QC', '25 kg sacks', v_Day, v_Day, v_Day, 100, 2, 'KG', 95, 5,
                'One sack damp');
        insert into INItemInspectSheetDtl (LaNo, Seq, No_, Label1, InspectionStd, Sample1, Sample2)
        values ('SHEET-' || n, 1, 'A', 'Physical tests', '', '', ''),
               ('SHEET-' || n, 2, 'A.1', 'Melt index', '1.8 to 2.2 g/10 min', '2.0', '2.1'),
               ('SHEET-' || n, 3, 'A.2', 'Moisture', 'Below 0.05 %', '0.02', '0.03');
        perform CreateApprovalRows('INI', 'SHEET-' || n, 0, 'PLAIN', 0);
    end loop;
    perform pg_temp.Inspect(pg_temp.ReceiptOf(v_Usage), 10);
end
$$;

-- This one reaches the manager only after the foreman.
select pg_temp.Line(pg_temp.Document('IM', 'PO-SACKS', pg_temp.PlantDay()), 'PAPER', 20);
