-- The receipt, the backflush issue and the hours document that a machine-usage line implies.
-- The entry points lock with LockMachineWork; the routines above them rely on that. What they make is made by the
-- login at work, whichever login the window passes.

-- Starts the receipt (TransCode 5) or issue (6) of a line, with a final number.
create function DBA.StartMadeDocument(p_Usage DBA.MF_MCHTransHdr, p_OrderNo text, p_TransCode integer)
returns DBA.INTransHdr
language plpgsql as $$
declare
    v_Type QZTRTYPE;
    v_Order MF_OrderHdr;
    v_Header INTransHdr;
begin
    select i.* into v_Type
    from MF_TrType t join QZTRTYPE i on i.TrType = case p_TransCode when 5 then t.Rcp_Create else t.Issue_Create end
    where t.TrType = p_Usage.TrType and i.TransCode = p_TransCode;
    if not found then
        perform Refuse('TypeNotSet', p_Usage.TrType, case p_TransCode when 5 then 'receipts' else 'issues' end);
    end if;
    select * into v_Order from MF_OrderHdr where TrNo = p_OrderNo;

    insert into INTransHdr (SiteID, PeriodID, EntityID, XRPeriod, TrNo, TrType, TransCode, Mf, TrDate, TrTime,
                            Expected_Dlv, Expected_Arv, TrManualRef, TrManualRef2, TaxInvoiceNo, OrderNo, ProjectID,
                            LocationID, CustBillTo, CustSellTo, TaxCalc, CurrencyID, Added_by)
    values (p_Usage.SiteID, p_Usage.PeriodID, p_Usage.EntityID, RatePeriod(v_Type.XRType, p_Usage.TrDate),
            NextInventoryNumber(v_Type.TrType, p_Usage.PeriodID), v_Type.TrType, p_TransCode, 1, p_Usage.TrDate,
            p_Usage.TrTime, p_Usage.TrDate, p_Usage.TrDate, coalesce(p_Usage.TrNo, ''), v_Order.TrManualRef,
            v_Order.TrManualRef2, p_OrderNo, v_Order.ProjectID, v_Order.LocationID, p_Usage.Labor, p_Usage.Shift, 'N',
            (select Ccy1 from QZSetup), left(CurrentLogin(), 12))
    returning * into v_Header;
    return v_Header;
end
$$;

-- Makes a line's receipt say what the line says. What somebody added on the receipt itself, such as the lot's expiry
-- date or another location, stays. A line that produced nothing loses its receipt, approved or not.
create function DBA.MakeReceipt(p_Usage DBA.MF_MCHTransHdr, p_Line DBA.MF_MCHTransDtl) returns void
language plpgsql as $$
declare
    v_Operation Operation;
    v_Receipt INTransHdr;
    v_Received INTransDtl;
    v_FirstLot text;
begin
    select * into v_Operation from Operation where (OrderNo, OperNo) = (p_Line.OrderNo, p_Line.OperNo);
    select * into v_Receipt from INTransHdr where TrNo = p_Line.TrNoRcp;
    if p_Line.Type <> 1 or p_Line.QT = 0 or v_Operation.NextOperNo is distinct from 99999 then
        delete from INTransHdrApproval where (SiteID, Sys) = (v_Receipt.SiteID, v_Receipt.Sys);
        delete from INTransHdr where TrNo = p_Line.TrNoRcp;
        return;
    end if;
    if v_Operation.LocationID is null then
        perform Refuse('LocationNotSet', 'Production order ' || p_Line.OrderNo);
    end if;
    if v_Receipt.Sys is null then
        v_Receipt := StartMadeDocument(p_Usage, p_Line.OrderNo, 5);
        update MF_MCHTransDtl set TrNoRcp = v_Receipt.TrNo
        where (SiteID, Sys, LineNo) = (p_Line.SiteID, p_Line.Sys, p_Line.LineNo);
    end if;

    select * into v_Received from INTransDtl
    where (SiteID, Sys) = (v_Receipt.SiteID, v_Receipt.Sys) order by LineNo limit 1;
    if not found then
        -- Machine usage knows no dimensions, so a volume item comes in as so many cubes of 1.
        insert into INTransDtl (SiteID, Sys, ItemID, Description, LocationID, ProjectID, UnitID, OrderNo, OrderLineNo,
                                InvDiscAmt, Numeric1, LENGTH_, WIDTH_, Height, SourceModule)
        select v_Receipt.SiteID, v_Receipt.Sys, ItemID, Description, v_Operation.LocationID, v_Receipt.ProjectID,
               p_Line.UnitID, p_Usage.McID, p_Line.OperNo, p_Line.Seq, v_Operation.Sys2,
               VolumeItem, VolumeItem, VolumeItem, 'MF'
        from INItem where ItemID = v_Operation.ItemID
        returning * into v_Received;
    elsif (v_Received.QT, v_Received.UnitID, v_Received.QTY_INV, v_Received.ReasonID)
          is not distinct from (p_Line.QT, p_Line.UnitID, p_Line.Qty_Reject, p_Line.ReasonID) then
        return;
    end if;
    perform Refuse(FrozenBy(DocumentOf('IN', v_Receipt.SiteID, v_Receipt.Sys)), v_Receipt.TrNo);

    if KeptByLot(v_Received.ItemID, v_Received.LocationID) then
        select coalesce(min(LotID), p_Line.OrderNo) into v_FirstLot
        from INTransLot where (SiteID, Sys, LineNo) = (v_Received.SiteID, v_Received.Sys, v_Received.LineNo);
        insert into INTransLot (SiteID, Sys, LineNo, LotID, QT, UnitID)
        values (v_Received.SiteID, v_Received.Sys, v_Received.LineNo, v_FirstLot, p_Line.QT, p_Line.UnitID)
        on conflict (SiteID, Sys, LineNo, LotID) do update set QT = excluded.QT, UnitID = excluded.UnitID;
        delete from INTransLot
        where (SiteID, Sys, LineNo) = (v_Received.SiteID, v_Received.Sys, v_Received.LineNo) and LotID <> v_FirstLot;
    end if;
    update INTransDtl
    set QT = p_Line.QT, UnitID = p_Line.UnitID, QTY2 = p_Line.QTY2, QTY_INV = p_Line.Qty_Reject,
        ReasonID = p_Line.ReasonID, Changed_by = left(CurrentLogin(), 12)
    where (SiteID, Sys, LineNo) = (v_Received.SiteID, v_Received.Sys, v_Received.LineNo);
    perform InventoryApprovalRows(v_Receipt.SiteID, v_Receipt.Sys, 0);
end
$$;

-- What a line must backflush of each planned material, and what its issue holds, both in the unit of the plan, so that
-- the issue takes what the plan says and the stock follows from that. Only an operation's first step consumes material,
-- and rejects consume it too.
create function DBA.BackflushNeeds(p_Line DBA.MF_MCHTransDtl)
returns table (PKSys integer, Sys2 integer, ItemID text, UnitID text, LocationID text, Needed numeric, Issued numeric)
language sql stable as $$
    select m.PKSys, m.Sys2, m.ItemID, m.UnitID, p.LocationID,
           round(m.Qty_est * InUnit(p.ItemID, p_Line.UnitID, p.UnitID, p_Line.QT + p_Line.Qty_Reject)
                 / p.Qty_ordered, 4),
           (select coalesce(sum(InUnit(d.ItemID, d.UnitID, m.UnitID, d.QT)), 0)
            from INTransHdr h join INTransDtl d using (SiteID, Sys)
            where h.TrNo = p_Line.TrnoIssue and d.InvDiscAmt = m.PKSys)
    from Operation p
    join MF_OrderDtlMat m using (Sys2)
    where (p.OrderNo, p.OperNo) = (p_Line.OrderNo, p_Line.OperNo) and p.Qty_ordered > 0
      and p_Line.Type = 1 and p_Line.Backflush = 1
      and p_Line.Seq = (select min(s.Seq) from MF_OrderDtlMch s where s.Sys2 = p.Sys2)
$$;

-- Whether a line of the document has issued less of a material than it must backflush.
create function DBA.BackflushFallsShort(p_SiteID text, p_Sys integer) returns boolean
language plpgsql stable security definer set search_path from current as $$
begin
    return exists (select from MF_MCHTransDtl l, BackflushNeeds(l) n
                   where (l.SiteID, l.Sys) = (p_SiteID, p_Sys) and n.Issued < n.Needed);
end
$$;

-- Makes a line's issue hold what the line needs, as far as stock goes. An issue that has an approval is not topped up.
create function DBA.MakeBackflush(p_Usage DBA.MF_MCHTransHdr, p_Line DBA.MF_MCHTransDtl) returns void
language plpgsql as $$
declare
    v_Issue INTransHdr;
    v_Frozen boolean;
    v_Need record;
    v_Qty numeric;
    v_LineNo integer;
begin
    if not exists (select from BackflushNeeds(p_Line) where Needed > 0) then
        delete from INTransHdr where TrNo = p_Line.TrnoIssue;
        return;
    end if;
    select * into v_Issue from INTransHdr where TrNo = p_Line.TrnoIssue;
    v_Frozen := FrozenBy(DocumentOf('IN', v_Issue.SiteID, v_Issue.Sys)) is not null;

    for v_Need in select * from BackflushNeeds(p_Line) order by PKSys loop
        if v_Need.LocationID is null then
            perform Refuse('LocationNotSet', 'Production order ' || p_Line.OrderNo);
        end if;
        v_Qty := least(v_Need.Needed, v_Need.Issued + WithinInUnit(v_Need.ItemID, FreeStock(v_Need.ItemID,
                                                                   v_Need.LocationID, p_Usage.PeriodID), v_Need.UnitID));
        continue when v_Qty = v_Need.Issued or v_Qty > v_Need.Issued and v_Frozen;

        if v_Issue.Sys is null then
            v_Issue := StartMadeDocument(p_Usage, p_Line.OrderNo, 6);
            update MF_MCHTransDtl set TrnoIssue = v_Issue.TrNo
            where (SiteID, Sys, LineNo) = (p_Line.SiteID, p_Line.Sys, p_Line.LineNo);
        end if;
        delete from INTransDtl where (SiteID, Sys, InvDiscAmt) = (v_Issue.SiteID, v_Issue.Sys, v_Need.PKSys);
        continue when v_Qty = 0;
        v_LineNo := AddOutgoingLine(v_Issue, v_Need.ItemID, v_Qty, v_Need.UnitID, v_Need.LocationID, null);
        update INTransDtl set OrderLineNo = p_Line.OperNo, Numeric1 = v_Need.Sys2, InvDiscAmt = v_Need.PKSys
        where (SiteID, Sys, LineNo) = (v_Issue.SiteID, v_Issue.Sys, v_LineNo);
    end loop;

    if v_Issue.Sys is not null then
        perform InventoryApprovalRows(v_Issue.SiteID, v_Issue.Sys, 0);
    end if;
end
$$;

-- Makes the hours document of a line.
create function DBA.MakeHours(p_Usage DBA.MF_MCHTransHdr, p_Line DBA.MF_MCHTransDtl) returns void
language plpgsql as $$
declare
    v_TrType constant text := (select HA_Create from MF_TrType where TrType = p_Usage.TrType);
    v_Hours MF_HATransHdr;
begin
    if v_TrType is null then
        perform Refuse('TypeNotSet', p_Usage.TrType, 'hours documents');
    end if;
    insert into MF_HATransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, OrderNo, TrManualRef, TrManualRef2, TrDate,
                               TrTime, ProjectID, Labor, Shift, Added_by)
    select p_Usage.SiteID, p_Usage.PeriodID, p_Usage.EntityID, NextManufacturingNumber(v_TrType, p_Usage.PeriodID), v_TrType, TrNo,
           coalesce(p_Usage.TrNo, ''), TrManualRef2, p_Usage.TrDate, p_Usage.TrTime, ProjectID, p_Usage.Labor,
           p_Usage.Shift, left(CurrentLogin(), 12)
    from MF_OrderHdr where TrNo = p_Line.OrderNo
    returning * into v_Hours;

    insert into MF_HATransDtl (SiteID, Sys, LineType, OperNo, McID, Seq, ActivityID, SetupTime, ProdTime, WaitTime,
                               Remark, Start_HA_DATE, Start_HA_TIME, Finish_HA_DATE, Finish_HA_TIME, Changed_by)
    values (v_Hours.SiteID, v_Hours.Sys, p_Line.Type, p_Line.OperNo, p_Usage.McID, p_Line.Seq, p_Line.ActivityID,
            p_Line.SetupTime, p_Line.ProdTime, p_Line.WaitTime, left(p_Line.Remark, 25), p_Line.Start_MCH_DATE,
            p_Line.Start_MCH_TIME, p_Line.Finish_MCH_DATE, p_Line.Finish_MCH_TIME, v_Hours.Added_by);
    perform HoursApprovalRows(v_Hours.SiteID, v_Hours.Sys);
    update MF_MCHTransDtl set trnoHrAC = v_Hours.TrNo
    where (SiteID, Sys, LineNo) = (p_Line.SiteID, p_Line.Sys, p_Line.LineNo);
end
$$;

-- Brings a line's receipt and backflush issue in line with it: makes, changes or removes them. Safe to call again and
-- again; documents made before keep their numbers. The last three arguments are the login and the key of the line's
-- order, which the connection and the stored line give anyway.
create function DBA.MF_MCHinsertIN(p_SiteID text, p_Sys integer, p_LineNo integer, text, text, integer)
returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Usage MF_MCHTransHdr;
    v_Line MF_MCHTransDtl;
begin
    perform RequireRight('MF_MCHinsertIN');
    perform LockMachineWork(array[(p_SiteID, p_Sys)::DocumentKey], p_LineNo);
    select * into v_Usage from MF_MCHTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys);
    select * into v_Line from MF_MCHTransDtl where (SiteID, Sys, LineNo) = (p_SiteID, p_Sys, p_LineNo);
    perform Refuse(case when v_Line.LineNo is null then 'NoSuchLine'::Reason
                        when v_Usage.Void_ = 1 then 'Void'
                        when v_Usage.Approved = 1 then 'HasApproval'
                        when v_Line.Type = 1
                             and not exists (select from Operation
                                             where (OrderNo, OperNo) = (v_Line.OrderNo, v_Line.OperNo))
                            then 'NoSuchOrder' end, v_Usage.TrNo);
    perform MakeReceipt(v_Usage, v_Line);
    perform MakeBackflush(v_Usage, v_Line);
end
$$;

-- Follows up a change of approval. Once the document is approved it tops the backflush up, says so in the footer note
-- if stock still falls short and there is room, and makes each line's hours document. Otherwise it removes those hours
-- documents and that remark.
create function DBA.MF_MCHApproveImpact(p_SiteID text, p_Sys integer, text) returns void
language plpgsql security definer set search_path from current as $$
declare
    c_Remark constant text := ' *BACKFLUSH ISSUE MATERIAL NOT COMPLETED';
    v_Key constant DocumentKey[] := array[(p_SiteID, p_Sys)::DocumentKey];
    v_Usage MF_MCHTransHdr;
    v_Running MF_MCHTransDtl[];
    v_Note text;
begin
    perform RequireRight('MF_MCHApproveImpact', 'MachineUsage');
    perform LockMachineWork(v_Key, null);
    select * into v_Usage from MF_MCHTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys);
    if not found then
        perform Refuse('NoSuchDocument');
    end if;
    v_Note := replace(v_Usage.FooterNote, c_Remark, '');

    if v_Usage.Approved = 0 then
        delete from MF_HATransHdr where TrNo = any (array(select trnoHrAC from MachineLines(v_Key, null)));
    else
        -- A late approver of a partial set may come after an order has been closed.
        v_Running := array(select l from MF_MCHTransDtl l join MF_OrderHdr o on o.TrNo = l.OrderNo
                           where (l.SiteID, l.Sys) = (p_SiteID, p_Sys) and l.Type <> 0 and o.Status < 5
                           order by l.LineNo);
        perform MakeBackflush(v_Usage, l) from unnest(v_Running) l where l.Backflush = 1;
        perform MakeHours(v_Usage, l) from unnest(v_Running) l where l.trnoHrAC is null;
        if length(v_Note || c_Remark) <= 500 and BackflushFallsShort(p_SiteID, p_Sys) then
            v_Note := v_Note || c_Remark;
        end if;
    end if;
    update MF_MCHTransHdr set FooterNote = v_Note where (SiteID, Sys) = (p_SiteID, p_Sys) and FooterNote <> v_Note;
end
$$;
