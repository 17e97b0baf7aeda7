-- The lots of an inventory line.

-- Before a lot row is written: it takes its place from its line, and is frozen when the line is.
create function DBA.PrepareLot() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Lot constant INTransLot := coalesce(new, old);
    v_Document AnyDocument;
    v_Line INTransDtl;
    v_OrderNo text;
begin
    if GoesWithDocument(tg_op, 'IN', v_Lot.SiteID, v_Lot.Sys) then
        return old;
    end if;
    v_Document := LockParent('IN', v_Lot.SiteID, v_Lot.Sys);
    select * into v_Line from INTransDtl where (SiteID, Sys, LineNo) = (v_Lot.SiteID, v_Lot.Sys, v_Lot.LineNo);
    select OrderNo into v_OrderNo from INTransHdr where (SiteID, Sys) = (v_Lot.SiteID, v_Lot.Sys) and Mf = 1;

    if tg_op <> 'DELETE' then
        perform Refuse(case when v_Line.LineNo is null then 'NoSuchLine'::Reason
                            when not IsPlaced(v_Line) then 'LotWithoutItem'
                            when new.QT < 0 then 'NegativeQuantity' end);
        new.ItemID := v_Line.ItemID;
        new.PeriodID := v_Line.PeriodID;
        new.TransCode := v_Line.TransCode;
        new.LocationID := v_Line.LocationID;
        new.LocationID2 := v_Line.LocationID2;
        new.UnitID := coalesce(nullif(new.UnitID, ''), v_Line.UnitID);
        new.OrderNo := coalesce(case when v_Line.TransCode = 5 then v_OrderNo end,
                                (select OrderNo from INLotMaster where (ItemID, LotID) = (new.ItemID, new.LotID)), '');
        if (new.LotID, new.QT, new.UnitID) = (old.LotID, old.QT, old.UnitID) then
            new.Qty := old.Qty;
            return new;
        end if;
        new.Qty := InStockUnit(new.ItemID, new.UnitID, new.QT);
    end if;

    perform RequireChangeable(v_Document, array[v_OrderNo, v_Line.ROTNo]);
    return coalesce(new, old);
end
$$;
create trigger Prepare before insert or update or delete on DBA.INTransLot
    for each row execute function DBA.PrepareLot();

-- After a lot row is written: the lot's stock and the line's quantity follow. A line that loses its last lot is left
-- with nothing.
create function DBA.ApplyLot() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Lot constant INTransLot := coalesce(new, old);
begin
    if GoesWithDocument(tg_op, 'IN', v_Lot.SiteID, v_Lot.Sys) then
        return null;
    end if;
    perform MoveStock(LotMoves(old, -1) || LotMoves(new, 1));
    if (old.QT, old.UnitID) is distinct from (new.QT, new.UnitID) then
        update INTransDtl d set (QT, Qty) = (select coalesce(o_QT, 0), coalesce(o_Qty, 0) from LotTotals(d))
        where (d.SiteID, d.Sys, d.LineNo) = (v_Lot.SiteID, v_Lot.Sys, v_Lot.LineNo);
    end if;
    return null;
end
$$;
create trigger Apply after insert or update or delete on DBA.INTransLot
    for each row execute function DBA.ApplyLot();

-- A receipt tells what is known of its lot. Adding to a lot without saying keeps what earlier receipts told.
create function DBA.DescribeLot() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    -- Other receipts of the order share its lot. Writing what stands already would keep them waiting.
    if exists (select from INLotMaster m
               where (m.ItemID, m.LotID) = (new.ItemID, new.LotID)
                 and (new.Expired is not distinct from old.Expired or m.Expired is not distinct from new.Expired)
                 and ((new.ManualRef <> coalesce(old.ManualRef, '')) is not true
                      or m.ManualRef is not distinct from new.ManualRef)
                 and (nullif(new.OrderNo, '') is null or m.OrderNo is not distinct from new.OrderNo)) then
        return null;
    end if;
    insert into INLotMaster as m (ItemID, LotID, Expired, ManualRef, OrderNo)
    values (new.ItemID, new.LotID, new.Expired, new.ManualRef, new.OrderNo)
    on conflict (ItemID, LotID) do update
    set Expired = case when new.Expired is distinct from old.Expired then new.Expired else m.Expired end,
        ManualRef = case when new.ManualRef <> coalesce(old.ManualRef, '') then new.ManualRef else m.ManualRef end,
        OrderNo = coalesce(nullif(new.OrderNo, ''), m.OrderNo);
    return null;
end
$$;
create trigger Describe after insert or update on DBA.INTransLot
    for each row when (new.TransCode = 5) execute function DBA.DescribeLot();

-- Gives a lot of a receipt that is neither posted nor void a new reference, remarks and expiry date.
create function DBA.MF_ChangeLotRef(p_SiteID text, p_Sys integer, p_LineNo integer, p_LotID text, p_ManualRef text,
                                    p_Remarks text, p_Expired date) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Document constant AnyDocument := LockDocument('IN', p_SiteID, p_Sys);
begin
    perform RequireRight('MF_ChangeLotRef');
    perform Refuse(nullif(FrozenBy(v_Document), 'HasApproval'), v_Document.TrNo);
    update INTransLot set ManualRef = coalesce(p_ManualRef, ''), Remarks = coalesce(p_Remarks, ''), Expired = p_Expired
    where (SiteID, Sys, LineNo, LotID) = (p_SiteID, p_Sys, p_LineNo, p_LotID);
    if not found then
        perform Refuse('NoSuchLot', p_LotID);
    end if;
end
$$;
