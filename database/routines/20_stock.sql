-- Stock balances. MoveStock is the only routine that changes them.

-- A change of stock in the inventory unit: of the item as a whole, or, with a LotID, of that lot.
create type DBA.StockMove as (ItemID text, LocationID text, PeriodID integer, LotID text, Qty numeric);

-- Whether a line is complete enough to move anything. Forms store a line before it is.
create function DBA.IsPlaced(p_Line DBA.INTransDtl) returns boolean
language sql immutable
return p_Line.ItemID is not null and p_Line.LocationID is not null
       and (p_Line.TransCode <> 21 or p_Line.LocationID2 is not null);

-- Line kind 5 enters the first location, 6 leaves it, 21 goes from the first to the second.
create function DBA.MovesOf(p_TransCode integer, p_ItemID text, p_LocationID text, p_LocationID2 text,
                            p_PeriodID integer, p_LotID text, p_Qty numeric) returns DBA.StockMove[]
language plpgsql immutable as $$
begin
    return case
        when p_ItemID is null or p_LocationID is null then '{}'
        when p_TransCode = 5 then array[(p_ItemID, p_LocationID, p_PeriodID, p_LotID, p_Qty)::StockMove]
        when p_TransCode = 6 then array[(p_ItemID, p_LocationID, p_PeriodID, p_LotID, -p_Qty)::StockMove]
        when p_LocationID2 is null then '{}'
        else array[(p_ItemID, p_LocationID, p_PeriodID, p_LotID, -p_Qty)::StockMove,
                   (p_ItemID, p_LocationID2, p_PeriodID, p_LotID, p_Qty)::StockMove]
    end;
end
$$;

-- What storing (sign 1) or taking back (sign -1) a line moves.
create function DBA.LineMoves(p_Line DBA.INTransDtl, p_Sign integer) returns DBA.StockMove[]
language sql immutable
return DBA.MovesOf(p_Line.TransCode, p_Line.ItemID, p_Line.LocationID, p_Line.LocationID2, p_Line.PeriodID, null,
                   p_Sign * p_Line.Qty);

-- The same for a lot row.
create function DBA.LotMoves(p_Lot DBA.INTransLot, p_Sign integer) returns DBA.StockMove[]
language sql immutable
return DBA.MovesOf(p_Lot.TransCode, p_Lot.ItemID, p_Lot.LocationID, p_Lot.LocationID2, p_Lot.PeriodID, p_Lot.LotID,
                   p_Sign * p_Lot.Qty);

-- Locks the stock that the moves touch: each item at its location, with all periods and lots. The locks are advisory
-- because the balance rows may not exist yet.
create function DBA.LockStock(p_Moves DBA.StockMove[]) returns void
language plpgsql as $$
declare
    v_Place record;
begin
    for v_Place in select distinct ItemID, LocationID from unnest(p_Moves) order by ItemID, LocationID loop
        perform pg_advisory_xact_lock(hashtext(v_Place.ItemID), hashtext(v_Place.LocationID));
    end loop;
end
$$;

-- Nets the moves and applies them to their period and all later ones. Refuses to take an item or a lot below zero in
-- any of them, unless the location allows that.
create function DBA.MoveStock(p_Moves DBA.StockMove[]) returns void
language plpgsql as $$
declare
    v_Move StockMove;
    v_Lowest numeric;
begin
    if Holding() then
        perform NoteStockMoves(p_Moves);
        return;
    end if;
    perform LockStock(p_Moves);
    for v_Move in
        select ItemID, LocationID, PeriodID, LotID, sum(Qty) from unnest(p_Moves)
        group by ItemID, LocationID, PeriodID, LotID having sum(Qty) <> 0
        order by ItemID, LocationID, LotID
    loop
        if v_Move.LotID is null then
            with moved as (
                insert into INITEMBALANCE as b (ItemID, LocationID, PeriodID, EndQty)
                select v_Move.ItemID, v_Move.LocationID, PeriodID, v_Move.Qty
                from QZPeriod where PeriodID >= v_Move.PeriodID
                on conflict (ItemID, LocationID, PeriodID) do update set EndQty = b.EndQty + excluded.EndQty
                returning b.EndQty)
            select min(EndQty) into v_Lowest from moved;
        else
            with moved as (
                insert into INLotBalance as b (ItemID, LocationID, LotID, PeriodID, EndQty)
                select v_Move.ItemID, v_Move.LocationID, v_Move.LotID, PeriodID, v_Move.Qty
                from QZPeriod where PeriodID >= v_Move.PeriodID
                on conflict (ItemID, LocationID, LotID, PeriodID) do update set EndQty = b.EndQty + excluded.EndQty
                returning b.EndQty)
            select min(EndQty) into v_Lowest from moved;
        end if;

        if v_Move.Qty < 0 and v_Lowest < 0 then
            if (select AllowMinus from INLOCATION where LocationID = v_Move.LocationID) = 0 then
                perform Refuse('ShortStock', concat_ws(', lot ', v_Move.ItemID, v_Move.LotID), v_Move.LocationID,
                               trim_scale(-v_Lowest)::text);
            end if;
        end if;
    end loop;
end
$$;

-- A new period starts with the stock of the one before it.
create function DBA.CarryStockForward() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Previous constant integer := (select max(PeriodID) from QZPeriod where PeriodID < new.PeriodID);
begin
    -- A move under way does not know of the new period, so it must finish first.
    lock table INITEMBALANCE, INLotBalance in share row exclusive mode;
    insert into INITEMBALANCE (ItemID, LocationID, PeriodID, EndQty)
    select ItemID, LocationID, new.PeriodID, EndQty from INITEMBALANCE where PeriodID = v_Previous;
    insert into INLotBalance (ItemID, LocationID, LotID, PeriodID, EndQty)
    select ItemID, LocationID, LotID, new.PeriodID, EndQty
    from INLotBalance where PeriodID = v_Previous and EndQty <> 0;
    return null;
end
$$;
create trigger CarryStockForward after insert on DBA.QZPeriod for each row execute function DBA.CarryStockForward();

-- Whether stock of the item is kept by lot at the location.
create function DBA.KeptByLot(p_ItemID text, p_LocationID text) returns boolean
language sql stable
return exists (select from DBA.INItem i, DBA.INLOCATION l
               where i.ItemID = p_ItemID and i.LotType in (1, 2) and l.LocationID = p_LocationID
                 and l.LotControlled = 1);

-- The lots that can give something in a period without running short in a later one.
create function DBA.FreeLots(p_ItemID text, p_LocationID text, p_PeriodID integer)
returns table (LotID text, Expired date, Qty numeric)
language sql stable as $$
    select b.LotID, (select Expired from INLotMaster where (ItemID, LotID) = (b.ItemID, b.LotID)), later.Lowest
    from INLotBalance b
    cross join lateral (select min(EndQty) from INLotBalance
                        where (ItemID, LocationID, LotID) = (b.ItemID, b.LocationID, b.LotID) and PeriodID >= b.PeriodID)
        later (Lowest)
    where (b.ItemID, b.LocationID, b.PeriodID) = (p_ItemID, p_LocationID, p_PeriodID) and b.EndQty <> 0
      and later.Lowest > 0
$$;

-- How much of an item can leave a location in a period; null where there is no limit.
create function DBA.FreeStock(p_ItemID text, p_LocationID text, p_PeriodID integer) returns numeric
language plpgsql stable as $$
declare
    v_Free constant numeric := coalesce((
        select greatest(min(EndQty), 0) from INITEMBALANCE
        where (ItemID, LocationID) = (p_ItemID, p_LocationID) and PeriodID >= p_PeriodID
        having min(PeriodID) = p_PeriodID), 0);
begin
    if (select AllowMinus from INLOCATION where LocationID = p_LocationID) = 1 then
        return null;
    elsif KeptByLot(p_ItemID, p_LocationID) then
        return least(v_Free, (select coalesce(sum(Qty), 0) from FreeLots(p_ItemID, p_LocationID, p_PeriodID)));
    end if;
    return v_Free;
end
$$;

-- Stock of an item at a location at a moment of a period. Forms keep time to the minute; with p_Inclusive 1 the
-- documents of that very minute count.
create function DBA.MF_StockOnHand(p_ItemID text, p_LocationID text, p_PeriodID integer, p_Date date, p_Time time,
                                   p_Inclusive integer) returns numeric
language plpgsql stable security definer set search_path from current as $$
declare
    v_Later constant timestamp :=
        date_trunc('minute', p_Date + coalesce(p_Time, '00:00')) + p_Inclusive * interval '1 minute';
begin
    return coalesce((select EndQty from INITEMBALANCE
                     where (ItemID, LocationID, PeriodID) = (p_ItemID, p_LocationID, p_PeriodID)), 0)
         - coalesce((select sum(m.Qty)
                     from INTransHdr h
                     join INTransDtl d using (SiteID, Sys)
                     cross join unnest(LineMoves(d, 1)) m
                     where h.Void_ = 0 and h.TrDate >= p_Date and h.TrDate + coalesce(h.TrTime, '00:00') >= v_Later
                       and (d.ItemID, d.PeriodID, m.LocationID) = (p_ItemID, p_PeriodID, p_LocationID)), 0);
end
$$;
