-- Inventory documents: what storing a line, voiding and deleting do.

-- Whether two versions of a line move and count the same.
create function DBA.SameEffect(a DBA.INTransDtl, b DBA.INTransDtl) returns boolean
language sql immutable
return (a.TransCode, a.ItemID, a.LocationID, a.LocationID2, a.QT, a.UnitID, a.Qty, a.LENGTH_, a.WIDTH_, a.Height,
        a.OrderLineNo, a.InvDiscAmt, a.ROTNo)
       is not distinct from
       (b.TransCode, b.ItemID, b.LocationID, b.LocationID2, b.QT, b.UnitID, b.Qty, b.LENGTH_, b.WIDTH_, b.Height,
        b.OrderLineNo, b.InvDiscAmt, b.ROTNo);

-- Whether an inspection's line goes over to another receipt, rather than following its receipt to a new number: what
-- it took is then taken of another receipt. Only an inspection's line names a receipt that still goes by the old number.
create function DBA.MovesToAnotherReceipt(a DBA.INTransDtl, b DBA.INTransDtl) returns boolean
language sql stable
return a.OrderNo is distinct from b.OrderNo
   and exists (select from DBA.INTransHdr h where (h.SiteID, h.Sys) = (b.SiteID, b.Sys) and h.Mf = 3)
   and exists (select from DBA.INTransHdr r where r.TrNo = a.OrderNo and r.TransCode = 5);

create function DBA.LineValue(p_Line DBA.INTransDtl) returns numeric
language sql immutable
return round(p_Line.Qty * p_Line.COGSUnit, 4);

-- What a line's lots add up to, in the line's unit and in the inventory unit; null when it has none.
create function DBA.LotTotals(p_Line DBA.INTransDtl, out o_QT numeric, out o_Qty numeric)
language plpgsql stable as $$
begin
    select sum(InUnit(ItemID, UnitID, p_Line.UnitID, QT)), sum(Qty) into o_QT, o_Qty
    from INTransLot where (SiteID, Sys, LineNo) = (p_Line.SiteID, p_Line.Sys, p_Line.LineNo);
end
$$;

-- The line with the quantities that count, whatever the form wrote: those of its lots, or else its QT in the inventory
-- unit.
create function DBA.Measured(p_Line DBA.INTransDtl) returns DBA.INTransDtl
language plpgsql stable as $$
declare
    v_Lots constant record := LotTotals(p_Line);
begin
    if v_Lots.o_QT is not null then
        p_Line.QT := v_Lots.o_QT;
        p_Line.Qty := v_Lots.o_Qty;
    elsif (select VolumeItem from INItem where ItemID = p_Line.ItemID) = 1 then
        p_Line.Qty := p_Line.QT * p_Line.LENGTH_ * p_Line.WIDTH_ * p_Line.Height;
    else
        p_Line.Qty := InStockUnit(p_Line.ItemID, p_Line.UnitID, p_Line.QT);
    end if;
    if least(p_Line.QT, p_Line.Qty, p_Line.QTY_INV) < 0 then
        perform Refuse('NegativeQuantity');
    end if;
    return p_Line;
end
$$;

-- Before a line is written: locks its document and order, refuses what is frozen, and numbers, measures and prices it.
create function DBA.PrepareInventoryLine() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Line constant INTransDtl := coalesce(new, old);
    v_Document AnyDocument;
    v_Header INTransHdr;
begin
    -- Only the routines can write a cost, and they have locked what they re-price.
    if (old.COGSUnit, old.COGSUnit2) <> (new.COGSUnit, new.COGSUnit2) and SameEffect(old, new) then
        return new;
    elsif GoesWithDocument(tg_op, 'IN', v_Line.SiteID, v_Line.Sys) then
        return old;
    end if;
    v_Document := LockParent('IN', v_Line.SiteID, v_Line.Sys);
    select * into v_Header from INTransHdr where (SiteID, Sys) = (v_Line.SiteID, v_Line.Sys);

    if tg_op <> 'DELETE' then
        new.PeriodID := v_Header.PeriodID;
        if tg_op = 'UPDATE' and SameEffect(old, new)
           and (old.OrderNo is not distinct from new.OrderNo or not MovesToAnotherReceipt(old, new)) then
            return new;
        end if;
        if new.LineNo = 0 then
            select coalesce(max(LineNo), 0) + 1 into new.LineNo from INTransDtl
            where (SiteID, Sys) = (new.SiteID, new.Sys);
        end if;
        if new.TransCode = 0 then
            new.TransCode := case v_Header.TransCode when 20 then 21 else v_Header.TransCode end;
        end if;
        if (new.ItemID is distinct from old.ItemID or not IsPlaced(new)) and (LotTotals(old)).o_QT is not null then
            perform Refuse('HasLots');
        end if;
        new := Measured(new);
        new.COGSUnit := coalesce((select StandardCost from INItem where ItemID = new.ItemID and IsPlaced(new)), 0);
        new.COGSUnit2 := InSecondCurrency(new.COGSUnit, v_Header.XRPeriod);
    end if;

    -- An inspection's line also takes the order of its receipt, which need not be the line's own, after it has moved
    -- stock (ApplyInventoryLine). So it takes them all here, before the stock and in the order of their numbers, as
    -- whoever changes the receipt or settles held work does.
    if v_Header.Mf = 3 and tg_op <> 'DELETE' then
        perform LockOrders(array[old.ROTNo, new.ROTNo]
                           || array(select OrderNo from INTransHdr where TrNo = new.OrderNo and TransCode = 5));
    end if;
    perform RequireChangeable(v_Document,
                              array[case when v_Header.Mf = 1 then v_Header.OrderNo end, old.ROTNo, new.ROTNo]);
    return coalesce(new, old);
end
$$;
create trigger Prepare before insert or update or delete on DBA.INTransDtl
    for each row execute function DBA.PrepareInventoryLine();

-- What the live inspections of a receipt took of an item, the first of them, and what the receipt holds of it. Goods
-- of a volume item are counted, others measured in the inventory unit, as the inspection form counts what is left.
create function DBA.InspectedOf(p_Receipt DBA.INTransHdr, p_ItemID text, out o_Inspection text, out o_Inspected numeric,
                                out o_Received numeric)
language plpgsql stable as $$
begin
    select min(h.TrNo), coalesce(sum(case i.VolumeItem when 1 then d.QT else d.Qty end), 0)
    into o_Inspection, o_Inspected
    from INTransDtl d
    join INTransHdr h using (SiteID, Sys)
    join INItem i on i.ItemID = d.ItemID
    where h.TransCode = 6 and h.Mf = 3 and h.Void_ = 0 and d.OrderNo = p_Receipt.TrNo and d.ItemID = p_ItemID;
    select coalesce(sum(case i.VolumeItem when 1 then d.QT else d.Qty end), 0) into o_Received
    from INTransDtl d join INItem i on i.ItemID = d.ItemID
    where (d.SiteID, d.Sys, d.ItemID) = (p_Receipt.SiteID, p_Receipt.Sys, p_ItemID) and p_Receipt.Void_ = 0;
end
$$;

-- Refuses a receipt that holds less of an item than its live inspections took, or that loses a line of an item that
-- they inspected, naming the first of them.
create function DBA.RequireInspectedKept(p_Receipt DBA.INTransHdr, p_ItemID text, p_Removed boolean) returns void
language plpgsql stable as $$
declare
    v_Inspected constant record := InspectedOf(p_Receipt, p_ItemID);
begin
    if v_Inspected.o_Inspection is not null and (p_Removed or v_Inspected.o_Inspected > v_Inspected.o_Received) then
        perform Refuse('BelowInspected', v_Inspected.o_Inspection, trim_scale(v_Inspected.o_Inspected)::text,
                       p_Receipt.TrNo);
    end if;
end
$$;

-- Refuses an inspection line that takes the inspections of its receipt beyond what the receipt holds. A receipt that
-- has gone, or goes by another number now, holds nothing. Inspections of one receipt report to its order, whose lock
-- the caller holds, so two inspectors cannot share out the same goods.
create function DBA.RequireWithinReceipt(p_Line DBA.INTransDtl) returns void
language plpgsql stable as $$
declare
    v_Receipt INTransHdr;
    v_Inspected record;
begin
    select * into v_Receipt from INTransHdr where TrNo = p_Line.OrderNo and TransCode = 5;
    v_Receipt.TrNo := p_Line.OrderNo;
    v_Inspected := InspectedOf(v_Receipt, p_Line.ItemID);
    if v_Inspected.o_Inspected > v_Inspected.o_Received then
        perform Refuse('BeyondReceipt', trim_scale(v_Inspected.o_Inspected)::text, v_Receipt.TrNo,
                       trim_scale(v_Inspected.o_Received)::text);
    end if;
end
$$;

-- After a line is written: stock, the order's progress and the line's lots follow.
create function DBA.ApplyInventoryLine() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Line constant INTransDtl := coalesce(new, old);
    v_Header INTransHdr;
begin
    if SameEffect(old, new)
       and (old.OrderNo is not distinct from new.OrderNo or not MovesToAnotherReceipt(old, new)) then
        return null;
    end if;
    select * into v_Header from INTransHdr where (SiteID, Sys) = (v_Line.SiteID, v_Line.Sys);
    if not found then
        return null;
    end if;

    perform MoveStock(LineMoves(old, -1) || LineMoves(new, 1));
    perform CountInventoryLine(v_Header, old, -1);
    perform CountInventoryLine(v_Header, new, 1);
    -- What the receipt form checks before it stores a line holds whoever stores it: a line that grows keeps its step
    -- within its limits, which a held receipt has checked again when it settles, and none goes below what inspections
    -- took of its receipt.
    if v_Header.TransCode = 5 and v_Header.Mf = 1 and v_Header.Pos_ = 0 then
        if not Holding() then
            perform RequireWithinLimits(n.Sys2, n.Seq)
            from ReceiptStep(v_Header, new) n left join ReceiptStep(v_Header, old) o using (Sys2, Seq)
            where n.Qty > coalesce(o.Qty, 0);
        end if;
        if tg_op <> 'INSERT' then
            perform RequireInspectedKept(v_Header, old.ItemID, tg_op = 'DELETE');
        end if;
    end if;
    if v_Header.Mf = 3 and v_Header.Void_ = 0 and new.OrderNo is not null
       and (new.Qty > old.Qty or (new.OrderNo, new.ItemID) is distinct from (old.OrderNo, old.ItemID)
            or tg_op = 'INSERT') then
        -- The receipt changes, goes or takes another number only under the lock of its order: waiting for that lock,
        -- the inspection then finds the receipt as it stands.
        perform LockOrders(array(select OrderNo from INTransHdr where TrNo = new.OrderNo and TransCode = 5));
        perform RequireWithinReceipt(new);
    end if;
    update INTransLot set TransCode = new.TransCode, LocationID = new.LocationID, LocationID2 = new.LocationID2
    where (SiteID, Sys, LineNo) = (new.SiteID, new.Sys, new.LineNo)
      and (TransCode, LocationID, LocationID2) is distinct from (new.TransCode, new.LocationID, new.LocationID2);
    -- An approver's consent was to the quantities as they stood.
    delete from MF_QtyException where (SiteID, Sys) = (v_Line.SiteID, v_Line.Sys);
    return null;
end
$$;
create trigger Apply after insert or update or delete on DBA.INTransDtl
    for each row execute function DBA.ApplyInventoryLine();

-- The header's totals follow its lines, in one statement for all the documents a statement wrote, since a
-- recalculation re-prices lines by the thousand. A document whose lines all went totals 0.
create function DBA.TotalLines() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    update INTransHdr h set NetAmt = t.Amount, ControlTotal = t.QT
    from (select w.SiteID, w.Sys, coalesce(sum(LineValue(d)), 0) Amount, coalesce(sum(d.QT), 0) QT
          from (select distinct SiteID, Sys from Written) w
          left join INTransDtl d using (SiteID, Sys)
          group by w.SiteID, w.Sys) t
    where (h.SiteID, h.Sys) = (t.SiteID, t.Sys)
      and (h.NetAmt, h.ControlTotal) <> (t.Amount, t.QT);
    return null;
end
$$;
create trigger TotalInserted after insert on DBA.INTransDtl referencing new table as Written
    for each statement execute function DBA.TotalLines();
create trigger TotalUpdated after update on DBA.INTransDtl referencing new table as Written
    for each statement execute function DBA.TotalLines();
create trigger TotalDeleted after delete on DBA.INTransDtl referencing old table as Written
    for each statement execute function DBA.TotalLines();

create trigger FixKind before update of TransCode, Mf, MfRet, Pos_, PeriodID, OrderNo on DBA.INTransHdr for each row
    when ((old.TransCode, old.Mf, old.MfRet = 1, old.Pos_, old.PeriodID, old.OrderNo)
          is distinct from (new.TransCode, new.Mf, new.MfRet = 1, new.Pos_, new.PeriodID, new.OrderNo))
    execute function DBA.RequireNoLines('IN');

-- Before a document is voided or deleted: takes back everything that its lines and lots moved and counted.
create function DBA.WithdrawInventoryDocument() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform RequireRemovable(DocumentOf('IN', old.SiteID, old.Sys));
    -- A receipt goes whole no more than line by line while its inspections stand.
    perform RequireInspectedKept(old, d.ItemID, true)
    from (select distinct d.ItemID from INTransDtl d join INTransHdr h using (SiteID, Sys)
          where old.TransCode = 5 and d.OrderNo = old.TrNo and h.TransCode = 6 and h.Mf = 3 and h.Void_ = 0) d;

    perform MoveStock(
        array(select m from INTransDtl d, unnest(LineMoves(d, -1)) m where (d.SiteID, d.Sys) = (old.SiteID, old.Sys))
        || array(select m from INTransLot l, unnest(LotMoves(l, -1)) m
                 where (l.SiteID, l.Sys) = (old.SiteID, old.Sys)));
    perform CountInventoryLine(old, d, -1) from INTransDtl d where (d.SiteID, d.Sys) = (old.SiteID, old.Sys);
    return coalesce(new, old);
end
$$;
create trigger WithdrawDeleted before delete on DBA.INTransHdr
    for each row when (old.Void_ = 0) execute function DBA.WithdrawInventoryDocument();
create trigger WithdrawVoided before update of Void_ on DBA.INTransHdr
    for each row when (old.Void_ < new.Void_) execute function DBA.WithdrawInventoryDocument();

-- Inspections and receipt-based issues go on quoting a receipt under its new number.
-- Machine usage and inspection sheets do so through their foreign keys. An inspector who is writing a line of the
-- receipt holds its order: the lock lets that line be written first and then follow, or else find the new number.
create function DBA.FollowReceiptNumber() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform LockOrders(array[new.OrderNo]);
    update INTransHdr set InvoiceNo = new.TrNo where InvoiceNo = old.TrNo and RO_ = 1;
    update INTransDtl d set OrderNo = new.TrNo
    from INTransHdr h where (h.SiteID, h.Sys) = (d.SiteID, d.Sys) and h.Mf = 3 and d.OrderNo = old.TrNo;
    return null;
end
$$;
create trigger FollowNumber after update of TrNo on DBA.INTransHdr for each row
    when (old.TransCode = 5 and old.TrNo <> new.TrNo) execute function DBA.FollowReceiptNumber();

-- Costs in the second currency follow the header's rate.
create function DBA.FollowRate() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    update INTransDtl set COGSUnit2 = InSecondCurrency(COGSUnit, new.XRPeriod)
    where (SiteID, Sys) = (new.SiteID, new.Sys);
    return null;
end
$$;
create trigger FollowRate after update of XRPeriod on DBA.INTransHdr for each row
    when (old.XRPeriod is distinct from new.XRPeriod and new.Posted = 0) execute function DBA.FollowRate();

-- Voids an inventory document that has no approval, and restores stock and progress. The last argument is the login,
-- which the document takes from the connection.
create function DBA.IN_Void(p_SiteID text, p_Sys integer, text) returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('IN_Void', DBA.VoidKind('IN', p_SiteID, p_Sys));
    select DBA.VoidDocument('IN', p_SiteID, p_Sys);
end;

-- The manufacturing side of a void, after IN_Void: the document stops waiting for its approvers, and any consent to
-- exceed the plan lapses.
create function DBA.MF_INVoid(p_SiteID text, p_Sys integer) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Document constant AnyDocument := LockDocument('IN', p_SiteID, p_Sys);
begin
    perform RequireRight('MF_INVoid', VoidKind('IN', p_SiteID, p_Sys));
    if v_Document.Void_ = 0 then
        perform Refuse('NotVoid', v_Document.TrNo);
    end if;
    delete from INTransHdrApproval where (SiteID, Sys) = (p_SiteID, p_Sys);
    delete from MF_QtyException where (SiteID, Sys) = (p_SiteID, p_Sys);
end
$$;

-- Adds a line that takes a quantity, in one of the item's units (the inventory unit when none is given), out of a
-- location: an issue, or a transfer to the second location. Where stock is kept by lot, the lots that expire first go
-- first, in the line's unit. The line is the login at work's, whoever started the document. Returns the line's number.
create function DBA.AddOutgoingLine(p_Header DBA.INTransHdr, p_ItemID text, p_QT numeric, p_UnitID text,
                                    p_LocationID text, p_LocationID2 text) returns integer
language plpgsql as $$
declare
    v_Free constant numeric := FreeStock(p_ItemID, p_LocationID, p_Header.PeriodID);
    v_Unit constant text := coalesce(nullif(p_UnitID, ''), (select Inventory_Unit from INItem where ItemID = p_ItemID));
    v_Qty constant numeric := InStockUnit(p_ItemID, v_Unit, p_QT);
    v_LineNo integer;
begin
    if v_Qty > v_Free then
        perform Refuse('ShortStock', p_ItemID, p_LocationID, trim_scale(v_Qty - v_Free)::text);
    end if;
    insert into INTransDtl (SiteID, Sys, ItemID, Description, LocationID, LocationID2, ProjectID, UnitID, QT, QTYUSED,
                            QTY2, LENGTH_, WIDTH_, Height, SourceModule, Changed_by)
    select p_Header.SiteID, p_Header.Sys, ItemID, Description, p_LocationID, p_LocationID2, p_Header.ProjectID,
           v_Unit, p_QT, p_QT, Unit_Conv(UnitSetID, v_Unit, UNIT2, p_QT),
           VolumeItem, VolumeItem, VolumeItem, 'MF', left(CurrentLogin(), 12)
    from INItem where ItemID = p_ItemID
    returning LineNo into v_LineNo;

    if v_Free is not null and KeptByLot(p_ItemID, p_LocationID) then
        insert into INTransLot (SiteID, Sys, LineNo, LotID, QT, UnitID)
        select p_Header.SiteID, p_Header.Sys, v_LineNo, LotID, least(QT, p_QT - Earlier), v_Unit
        from (select LotID, QT, sum(QT) over (order by Expired, LotID) - QT Earlier
              from (select LotID, Expired, WithinInUnit(p_ItemID, Qty, v_Unit) QT
                    from FreeLots(p_ItemID, p_LocationID, p_Header.PeriodID)) f
              where QT > 0) l
        where Earlier < p_QT;
    end if;
    return v_LineNo;
end
$$;
