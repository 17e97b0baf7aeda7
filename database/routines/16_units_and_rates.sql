-- Converting between units and between currencies.

-- How many base units make one of this unit. Refuses a unit outside the set.
create function DBA.UnitFactor(p_UnitSetID text, p_UnitID text) returns numeric
language plpgsql stable as $$
declare
    v_Factor constant numeric := (select Factor from INUNITSETDTL where (UnitSetID, UnitID) = (p_UnitSetID, p_UnitID));
begin
    if v_Factor is null then
        perform Refuse('UnknownUnit', p_UnitID, p_UnitSetID);
    end if;
    return v_Factor;
end
$$;

-- A quantity in another unit of the set, rounded once. Gives 0 for an empty target unit, which is how an item says it
-- has no second unit, and for nothing of no unit, which is how a line starts.
create function DBA.Unit_Conv(p_UnitSetID text, p_From text, p_To text, p_Qty numeric) returns numeric
language plpgsql stable security definer set search_path from current as $$
begin
    if coalesce(p_To, '') = '' or coalesce(p_From, '') = '' and coalesce(p_Qty, 0) = 0 then
        return 0;
    end if;
    return round(p_Qty * UnitFactor(p_UnitSetID, p_From) * 1.000000000000 / UnitFactor(p_UnitSetID, p_To), 4);
end
$$;

-- A quantity of an item in another of its units. An empty unit, on either side, is the inventory unit.
create function DBA.InUnit(p_ItemID text, p_From text, p_To text, p_Qty numeric) returns numeric
language plpgsql stable as $$
declare
    v_Item record;
begin
    if p_ItemID is null or p_Qty = 0 then
        return 0;
    end if;
    select UnitSetID, Inventory_Unit into v_Item from INItem where ItemID = p_ItemID;
    return Unit_Conv(v_Item.UnitSetID, coalesce(nullif(p_From, ''), v_Item.Inventory_Unit),
                     coalesce(nullif(p_To, ''), v_Item.Inventory_Unit), p_Qty);
end
$$;

create function DBA.InStockUnit(p_ItemID text, p_From text, p_Qty numeric) returns numeric
language sql stable
return DBA.InUnit(p_ItemID, p_From, '', p_Qty);

-- The most of an item in one of its units whose quantity in the inventory unit stays within the one given, so that an
-- amount of stock taken in another unit never asks for more than there is. Null, for no limit, stays null.
create function DBA.WithinInUnit(p_ItemID text, p_Qty numeric, p_UnitID text) returns numeric
language plpgsql stable as $$
declare
    v_Item record;
begin
    select UnitSetID, Inventory_Unit into v_Item from INItem where ItemID = p_ItemID;
    if p_Qty is null or coalesce(p_UnitID, '') in ('', v_Item.Inventory_Unit) then
        return p_Qty;
    end if;
    return trunc(p_Qty * UnitFactor(v_Item.UnitSetID, v_Item.Inventory_Unit) * 1.000000000000
                 / UnitFactor(v_Item.UnitSetID, p_UnitID), 4);
end
$$;

-- An amount of the books in the second currency; 0 when the rate period has no rate.
create function DBA.InSecondCurrency(p_Amount numeric, p_XRPeriod integer) returns numeric
language plpgsql stable as $$
begin
    return round(p_Amount * coalesce((select r.Rate from QZXRate r join QZSetup s using (Ccy1, Ccy2)
                                      where r.XRPeriod = p_XRPeriod), 0), 4);
end
$$;

-- The first rate period of a rate type that covers the date; of any type when none is given.
create function DBA.RatePeriod(p_XRType text, p_Date date) returns integer
language sql stable
return (select min(XRPeriod) from DBA.QzXrPeriod
        where XRType = coalesce(p_XRType, XRType) and p_Date between Date1 and Date2);

-- The rate period at which the receipts of a machine-usage type are valued on a date, or 0.
-- The stored document supplies a date or type that is left out.
create function DBA.MF_GetXRPeriod(p_SiteID text, p_Sys integer, p_Date date, p_TrType text) returns integer
language plpgsql stable security definer set search_path from current as $$
declare
    v_Header MF_MCHTransHdr;
begin
    select * into v_Header from MF_MCHTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys);
    return coalesce(RatePeriod((select r.XRType from MF_TrType t join QZTRTYPE r on r.TrType = t.Rcp_Create
                                where t.TrType = coalesce(nullif(p_TrType, ''), v_Header.TrType)),
                               coalesce(p_Date, v_Header.TrDate)), 0);
end
$$;
