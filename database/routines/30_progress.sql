-- The progress of an order. Each line adds its share when it is stored (sign 1) and takes it back when it is changed,
-- deleted or voided (sign -1), so a write costs the same however much has been reported. Callers hold the order's lock,
-- unless they hold a document open: those count at commit.

-- The operations of every order, under the order's number.
create view DBA.Operation as
select o.TrNo OrderNo, o.ItemID, o.UnitID, o.LocationID, o.Status, o.AllowOverQty, p.*
from DBA.MF_OrderHdr o
join DBA.MF_OrderDtl p using (SiteID, Sys);

-- The planned materials of every order, with the quantity of the operation that they are planned for.
create view DBA.PlannedMaterial as
select p.OrderNo, p.Qty_ordered OperationQty, m.*
from DBA.Operation p
join DBA.MF_OrderDtlMat m using (Sys2);

-- Adds to a step's output. An operation has completed what its last step has.
create function DBA.AdvanceStep(p_Sys2 integer, p_Seq integer, p_Qty numeric) returns void
language plpgsql as $$
begin
    update MF_OrderDtlMch set Qty_completed = Qty_completed + p_Qty where (Sys2, Seq) = (p_Sys2, p_Seq);
    update MF_OrderDtl set Qty_completed = Qty_completed + p_Qty
    where Sys2 = p_Sys2 and p_Seq = (select max(Seq) from MF_OrderDtlMch where Sys2 = p_Sys2);
end
$$;

-- What a line of a receipt or an inspection comes to in its order's unit. The inspector of a volume item counts the
-- order's pieces, although the line is given the unit of their volume.
create function DBA.GoodsCounted(p_Mf integer, p_ItemID text, p_LineUnit text, p_OrderUnit text, p_QT numeric)
returns numeric
language plpgsql stable as $$
begin
    if p_Mf = 3 and (select VolumeItem from INItem where ItemID = p_ItemID) = 1 then
        return p_QT;
    end if;
    return InUnit(p_ItemID, p_LineUnit, p_OrderUnit, p_QT);
end
$$;

-- The step that a receipt line reports to, and what it adds there in the order's unit; no row for other lines. The
-- receipts of the last operation count on its steps.
create function DBA.ReceiptStep(p_Header DBA.INTransHdr, p_Line DBA.INTransDtl)
returns table (Sys2 integer, Seq integer, Qty numeric)
language sql stable as $$
    select p.Sys2, p_Line.InvDiscAmt::integer, GoodsCounted(p_Header.Mf, p_Line.ItemID, p_Line.UnitID, o.UnitID, p_Line.QT)
    from DBA.MF_OrderHdr o
    join DBA.MF_OrderDtl p on (p.SiteID, p.Sys, p.OperNo, p.NextOperNo) = (o.SiteID, o.Sys, p_Line.OrderLineNo, 99999)
    where p_Header.Mf not in (0, 3) and p_Header.Pos_ = 0 and not (p_Header.Mf = 1 and p_Line.TransCode <> 5)
      and (o.TrNo, o.ItemID) = (p_Header.OrderNo, p_Line.ItemID) and IsPlaced(p_Line)
$$;

-- What this transaction's receipts have put on each step of an operation and not yet settled, in the order's unit. A
-- form that holds its receipt open adds it to what is committed, and so sees the order as it will stand.
create function DBA.HeldOutput(p_Sys2 integer) returns table (Seq integer, Qty numeric)
language sql stable security definer set search_path from current as $$
    select s.Seq, sum(w.Sign * s.Qty)
    from HeldWork w
    cross join lateral ReceiptStep(jsonb_populate_record(null::INTransHdr, w.Header),
                                   jsonb_populate_record(null::INTransDtl, w.Line)) s
    where w.Header is not null and s.Sys2 = p_Sys2
    group by 1
$$;

-- Counts an inventory line towards its order.
create function DBA.CountInventoryLine(p_Header DBA.INTransHdr, p_Line DBA.INTransDtl, p_Sign integer) returns void
language plpgsql as $$
declare
    v_Order MF_OrderHdr;
    v_Qty numeric;
begin
    if p_Header.Mf = 0 or p_Header.Pos_ = 1 or not IsPlaced(p_Line) or p_Line.QT = 0 then
        return;
    elsif Holding() then
        perform NoteInventoryCount(p_Header, p_Line, p_Sign);
        return;
    end if;

    if p_Header.Mf = 1 and p_Line.TransCode <> 5 then
        select p_Sign * InUnit(ItemID, p_Line.UnitID, UnitID, p_Line.QT) into v_Qty from PlannedMaterial
        where (PKSys, OrderNo, ItemID) = (p_Line.InvDiscAmt::integer, p_Header.OrderNo, p_Line.ItemID);
        if found and p_Line.TransCode = 6 then
            update MF_OrderDtlMat set Qty_act = Qty_act + v_Qty where PKSys = p_Line.InvDiscAmt::integer;
        elsif found then
            update MF_OrderDtlMat
            set Qty_transferred = Qty_transferred + case p_Header.MfRet when 1 then -v_Qty else v_Qty end
            where PKSys = p_Line.InvDiscAmt::integer;
        end if;
        return;
    end if;

    select * into v_Order from MF_OrderHdr
    where TrNo = case p_Header.Mf when 3 then p_Line.ROTNo else p_Header.OrderNo end and ItemID = p_Line.ItemID;
    if not found then
        return;
    end if;
    v_Qty := p_Sign * GoodsCounted(p_Header.Mf, p_Line.ItemID, p_Line.UnitID, v_Order.UnitID, p_Line.QT);

    if p_Header.Mf = 3 then
        update MF_OrderHdr set Qty_completed = Qty_completed - v_Qty, Qty_Rejected = Qty_Rejected + v_Qty
        where TrNo = v_Order.TrNo;
    else
        update MF_OrderHdr
        set Qty_received = Qty_received + v_Qty,
            Qty_completed = Qty_completed + v_Qty,
            Status = case when Status not in (3, 4) then Status when Qty_received + v_Qty > 0 then 4 else 3 end
        where TrNo = v_Order.TrNo;
        perform AdvanceStep(Sys2, p_Line.InvDiscAmt::integer, v_Qty) from MF_OrderDtl
        where (SiteID, Sys, OperNo, NextOperNo) = (v_Order.SiteID, v_Order.Sys, p_Line.OrderLineNo, 99999);
    end if;
end
$$;

-- Counts a machine-usage line towards its order. The last operation's output is counted by its receipts instead.
create function DBA.CountMachineLine(p_Line DBA.MF_MCHTransDtl, p_Sign integer) returns void
language plpgsql as $$
declare
    v_Operation Operation;
begin
    select * into v_Operation from Operation
    where p_Line.Type = 1 and (OrderNo, OperNo) = (p_Line.OrderNo, p_Line.OperNo);
    if not found then
        return;
    elsif v_Operation.NextOperNo = 99999 then
        update MF_OrderHdr
        set Qty_Rejected = Qty_Rejected + p_Sign * InUnit(ItemID, p_Line.UnitID, UnitID, p_Line.Qty_Reject)
        where TrNo = p_Line.OrderNo;
    else
        perform AdvanceStep(v_Operation.Sys2, p_Line.Seq,
                            p_Sign * InUnit(v_Operation.ItemID, p_Line.UnitID, v_Operation.UnitID, p_Line.QT));
    end if;
end
$$;

-- What an order has completed: its finished-goods receipts less what inspection rejected. 0 for an unknown order.
create function DBA.MF_GetQtyCompleted(p_OrderNo text) returns numeric
language plpgsql stable security definer set search_path from current as $$
begin
    return coalesce((select Qty_completed from MF_OrderHdr where TrNo = p_OrderNo), 0);
end
$$;

-- How a step's output would overload it: 1 beyond the step's plan (unless the order allows that), 2 beyond the
-- previous step's output, 3 beyond the previous operation's; otherwise 0. The output is in the order's unit.
create function DBA.OverloadOf(p_Sys2 integer, p_Seq integer, p_Output numeric) returns integer
language sql stable as $$
    select coalesce((
        select case
            when p.AllowOverQty = 0 and p_Output > s.Qty_ordered then 1
            when p_Output > (select Qty_completed from DBA.MF_OrderDtlMch
                             where Sys2 = p_Sys2 and Seq < p_Seq order by Seq desc limit 1) then 2
            when p_Output > (select Qty_completed from DBA.MF_OrderDtl
                             where (SiteID, Sys, OperNo) = (p.SiteID, p.Sys, p.PrevOperNo)) then 3
        end
        from DBA.Operation p
        join DBA.MF_OrderDtlMch s using (Sys2)
        where (p.Sys2, s.Seq) = (p_Sys2, p_Seq)), 0)
$$;

-- Whether a line going from p_OldQT to p_QT, both in the order's unit, would overload its step, as OverloadOf says.
-- Always 0 for a line that does not grow.
create function DBA.MF_CheckOverload(p_QT numeric, p_OldQT numeric, p_Sys2 integer, p_OperNo integer, p_Seq integer)
returns integer
language plpgsql stable security definer set search_path from current as $$
begin
    return coalesce((
        select OverloadOf(p_Sys2, p_Seq, s.Qty_completed - p_OldQT + p_QT)
        from Operation p
        join MF_OrderDtlMch s using (Sys2)
        where (p.Sys2, p.OperNo, s.Seq) = (p_Sys2, p_OperNo, p_Seq) and p_QT > p_OldQT), 0);
end
$$;

-- The step that a machine-usage line reports to, and what it adds there; none for the last operation, whose output
-- its receipts count.
create function DBA.MachineStep(p_Line DBA.MF_MCHTransDtl) returns table (Sys2 integer, Seq integer, Qty numeric)
language sql stable as $$
    select p.Sys2, p_Line.Seq, InUnit(p.ItemID, p_Line.UnitID, p.UnitID, p_Line.QT)
    from DBA.Operation p
    where p_Line.Type = 1 and (p.OrderNo, p.OperNo) = (p_Line.OrderNo, p_Line.OperNo) and p.NextOperNo <> 99999
$$;

-- Refuses a step that has just grown beyond its limits, once the growth is counted. Callers hold the order's lock, so
-- that what they see is what is committed with them; a step that only shrinks is never refused, so that an overloaded
-- one can still be put right. The limits are the windows', which every login meets through whatever routine; the
-- owner, who loads data on everybody's behalf, is not held to them.
create function DBA.RequireWithinLimits(p_Sys2 integer, p_Seq integer) returns void
language plpgsql stable as $$
begin
    if not IsOwner() and OverloadOf(p_Sys2, p_Seq, (select Qty_completed from MF_OrderDtlMch where (Sys2, Seq) = (p_Sys2, p_Seq))) <> 0
    then
        perform Refuse('QuantityOverload');
    end if;
end
$$;
