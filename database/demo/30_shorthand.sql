-- Shorthand for entering documents the way the windows do, at site MAIN. It lasts as long as the connection, and the
-- database's tests use it too. Documents are named by their number, and timed at midnight so that whatever the hour
-- they lie in the past.

create function pg_temp.SysOf(p_TrNo text) returns integer
language sql as $$ select Sys from AnyDocument where TrNo = p_TrNo $$;

create function pg_temp.PeriodOf(p_Date date) returns integer
language sql as $$ select PeriodID from QZPeriod where p_Date between StartDate and EndDate $$;

-- Has the document's approval rows made from its type.
create function pg_temp.Submit(p_TrNo text) returns text
language sql as $$
    select INCreate_INTransHdr_Approval(SiteID, Sys, TrType, NetAmt) from INTransHdr where TrNo = p_TrNo;
    select MF_CreateHATransHdrApproval(SiteID, Sys, TrType) from MF_HATransHdr where TrNo = p_TrNo;
    select MF_CreateMCHTransHdrApproval(SiteID, Sys, TrType) from MF_MCHTransHdr where TrNo = p_TrNo;
    select p_TrNo;
$$;

-- Marks (1) or clears (0) one approver's row, with what follows from that.
create function pg_temp.Mark(p_TrNo text, p_Login text, p_Approved integer default 1) returns text
language plpgsql as $$
declare
    v_Document constant AnyDocument := (select d from AnyDocument d where TrNo = p_TrNo);
begin
    execute format('update %sApproval set Approved = $4 %s where %s and ApproverID = $3', HeaderTable(v_Document.Kind),
                   case when v_Document.Kind <> 'INI' then ', ApprovedDate = case $4 when 1 then $5 end' end,
                   KeyCondition(v_Document.Kind))
        using v_Document.SiteID, v_Document.Sys, p_Login, p_Approved, v_Document.TrDate;
    perform MF_MCHApproveImpact(v_Document.SiteID, v_Document.Sys, p_Login) where v_Document.Kind = 'MFM';
    return p_TrNo;
end
$$;

-- Has the manager, and the foreman where he comes first, approve everything that waits on an order: machine usage
-- first, since that makes the hours documents.
create function pg_temp.ApproveDocumentsOf(p_OrderNo text) returns void
language sql as $$
    select pg_temp.Mark(TrNo, 'FOREMAN') from MF_MCHTransHdr h
    where Approved = 0 and Void_ = 0 and p_OrderNo in (select * from OrdersOf('MFM', h.SiteID, h.Sys));
    select pg_temp.Mark(TrNo, Login) from AnyDocument d, unnest('{FOREMAN,MANAGER}'::text[]) Login
    where Approved = 0 and Void_ = 0 and p_OrderNo in (select * from OrdersOf(d.Kind, d.SiteID, d.Sys));
$$;

-- An inventory header of the type's kind.
create function pg_temp.Document(p_TrType text, p_OrderNo text default null, p_Date date default current_date)
returns text
language sql as $$
    insert into INTransHdr (SiteID, PeriodID, EntityID, XRPeriod, XRPeriodTax, TrNo, TrType, TransCode, Mf, MfRet,
                            TrDate, TrTime, OrderNo, TrManualRef2, TaxInvoiceNo, LocationID, LocationID2, TaxCalc,
                            CurrencyID, Added_by)
    select 'MAIN', pg_temp.PeriodOf(p_Date), coalesce(o.EntityID, 'PACK'), RatePeriod('COM', p_Date),
           RatePeriod('TAX', p_Date), INGetNewTrNo(p_TrType, pg_temp.PeriodOf(p_Date)), p_TrType, t.TransCode,
           case p_TrType when 'QI' then 3 else t.UseMF end, (p_TrType = 'RT')::integer, p_Date, '00:00',
           case when p_TrType <> 'QI' then p_OrderNo end, coalesce(o.TrManualRef, ''), coalesce(o.TrManualRef2, ''),
           case p_TrType when 'TR' then 'STORE' else coalesce(o.LocationID, 'FLOOR') end,
           case p_TrType when 'TR' then o.LocationID when 'RT' then 'STORE' end, 'N', 'USD', 'CLERK'
    from QZTRTYPE t left join MF_OrderHdr o on o.TrNo = p_OrderNo
    where t.TrType = p_TrType
    returning TrNo
$$;

-- Adds a line, by default at the header's location and under the order's plan where the item is in it.
create function pg_temp.Line(p_TrNo text, p_ItemID text, p_QT numeric, p_UnitID text default null,
                             p_LocationID text default null, p_LotID text default null, p_Expired date default null)
returns text
language sql as $$
    insert into INTransDtl (SiteID, Sys, ItemID, Description, LocationID, LocationID2, UnitID, QT, QTYUSED, LENGTH_,
                            WIDTH_, Height, OrderLineNo, Numeric1, InvDiscAmt, SourceModule)
    select h.SiteID, h.Sys, i.ItemID, i.Description, coalesce(p_LocationID, h.LocationID), h.LocationID2,
           coalesce(p_UnitID, i.Inventory_Unit), p_QT, p_QT, i.VolumeItem, i.VolumeItem, i.VolumeItem,
           coalesce(m.OperNo, 0), coalesce(m.Sys2, 0), coalesce(m.PKSys, 0), 'MF'
    from INTransHdr h
    join INItem i on i.ItemID = p_ItemID
    left join PlannedMaterial m on (m.OrderNo, m.ItemID) = (h.OrderNo, p_ItemID)
    where h.TrNo = p_TrNo;

    insert into INTransLot (SiteID, Sys, LineNo, LotID, QT, Expired)
    select SiteID, Sys, max(LineNo), p_LotID, p_QT, p_Expired
    from INTransDtl where (SiteID, Sys) = ('MAIN', pg_temp.SysOf(p_TrNo)) and p_LotID is not null group by SiteID, Sys;

    select pg_temp.Submit(p_TrNo);
$$;

-- An inspection that rejects part of a receipt's first line.
create function pg_temp.Inspect(p_Receipt text, p_QT numeric) returns text
language sql as $$
    with inspection as (select pg_temp.Document('QI', OrderNo, TrDate) TrNo, OrderNo, SiteID, Sys
                        from INTransHdr where TrNo = p_Receipt)
    insert into INTransDtl (SiteID, Sys, ItemID, Description, LocationID, UnitID, QT, ReasonID, ROTNo, OrderNo,
                            OrderLineNo, SourceModule)
    select SiteID, pg_temp.SysOf(i.TrNo), ItemID, Description, LocationID, UnitID, p_QT, 2, i.OrderNo, p_Receipt,
           LineNo, 'MF'
    from inspection i join INTransDtl d using (SiteID, Sys) where LineNo = 1
    returning pg_temp.Submit((select TrNo from inspection))
$$;

-- Machine usage of one operation line on the operation's first step, with the documents that it implies.
create function pg_temp.Usage(p_McID text, p_Shift text, p_OrderNo text, p_OperNo integer, p_QT numeric,
                              p_Reject numeric, p_Setup numeric, p_Production numeric, p_Wait numeric,
                              p_Date date default current_date)
returns text
language plpgsql as $$
declare
    v_Order constant MF_OrderHdr := (select o from MF_OrderHdr o where TrNo = p_OrderNo);
    v_Usage MF_MCHTransHdr;
begin
    insert into MF_MCHTransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, TrDate, TrTime, McID, Shift, Labor, Added_by)
    select 'MAIN', pg_temp.PeriodOf(p_Date), v_Order.EntityID, GetNewMFNo(t.TrType, pg_temp.PeriodOf(p_Date)), t.TrType,
           p_Date, '00:00', p_McID, p_Shift, 'OPER', 'FOREMAN'
    from MF_Machine m join MF_TrType t using (WCID) where m.McID = p_McID
    returning * into v_Usage;

    insert into MF_MCHTransDtl (SiteID, Sys, Type, OrderNo, OperNo, Seq, McID, UnitID, QT, Qty_Reject, ReasonID,
                                Backflush, SetupTime, ProdTime, WaitTime, Start_MCH_DATE, Start_MCH_TIME,
                                Finish_Setup_DATE, Finish_Setup_TIME, Finish_Production_DATE, Finish_Production_TIME,
                                Finish_Wait_DATE, Finish_Wait_TIME, Finish_MCH_DATE, Finish_MCH_TIME)
    select 'MAIN', v_Usage.Sys, 1, p_OrderNo, p_OperNo, 1, p_McID, v_Order.UnitID, p_QT, p_Reject,
           case when p_Reject > 0 then 1 end, Backflush, p_Setup, p_Production, p_Wait, p_Date, '06:00',
           Setup::date, Setup::time, Production::date, Production::time, Wait::date, Wait::time, Wait::date, Wait::time
    from MF_TrType,
         lateral (values (MF_GetFinishDateHA(p_Date || ' 06:00', p_Setup, '')::timestamp,
                          MF_GetFinishDateHA(p_Date || ' 06:00', p_Setup + p_Production, '')::timestamp,
                          MF_GetFinishDateHA(p_Date || ' 06:00', p_Setup + p_Production + p_Wait, '')::timestamp))
             f (Setup, Production, Wait)
    where TrType = v_Order.TrType;

    perform MF_MCHinsertIN('MAIN', v_Usage.Sys, 1, 'FOREMAN', v_Order.SiteID, v_Order.Sys);
    return pg_temp.Submit(v_Usage.TrNo);
end
$$;

-- The receipt that was made from the first line of machine usage.
create function pg_temp.ReceiptOf(p_Usage text) returns text
language sql as $$
    select TrNoRcp from MF_MCHTransDtl where (SiteID, Sys, LineNo) = ('MAIN', pg_temp.SysOf(p_Usage), 1)
$$;

-- Posts everything approved of an entity in a period, as the wizard does.
create function pg_temp.PostAll(p_EntityID text, p_PeriodID integer, p_BatchID text) returns void
language sql as $$
    select MF_BatchPostDC(StartDate, EndDate, p_EntityID, p_EntityID, 'A', 'Z', p_BatchID, 5),
           MF_BatchPostDC(StartDate, EndDate, p_EntityID, p_EntityID, 'A', 'Z', p_BatchID, 6),
           MF_BatchPostHoursAcc(StartDate, EndDate, p_EntityID, p_EntityID, 'A', 'Z', p_BatchID),
           MF_BatchPostProdOrder(StartDate, EndDate, p_EntityID, p_EntityID, 'A', 'Z', p_BatchID),
           MF_BatchPostTransfer(StartDate, EndDate, p_EntityID, p_EntityID, 'A', 'Z', p_BatchID, 'MANAGER')
    from QZPeriod where PeriodID = p_PeriodID
$$;
