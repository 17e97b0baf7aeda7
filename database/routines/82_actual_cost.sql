-- Recalculating what orders have cost.

-- Re-prices the unposted lines up to the cut-off, whose minute counts in full, at today's standards and rates; this is
-- the one exception to the freeze. Then stores each order's material cost, conversion cost and received value up to
-- then. With p_OneOrder 1 only that order is touched.
create function DBA.MF_RecalcOrderAct(p_CutOff timestamp, p_OneOrder integer, p_OrderNo text) returns void
language plpgsql security definer set search_path from current set plan_cache_mode = force_custom_plan as $$
declare
    v_Later constant timestamp := date_trunc('minute', p_CutOff) + interval '1 minute';
    v_Only constant text := case when p_OneOrder = 1 then coalesce(p_OrderNo, '') end;
    v_Inventory DocumentKey[];
    v_Hours DocumentKey[];
begin
    perform RequireRight('MF_RecalcOrderAct');
    if v_Only is not null and not exists (select from MF_OrderHdr where TrNo = v_Only) then
        perform Refuse('NoSuchDocument');
    end if;

    -- Locked twice: first so that a receipt held open in a form is refused at once, then as each then stands.
    v_Inventory := array(
        select (SiteID, Sys)::DocumentKey from INTransHdr h
        where Mf <> 0 and Posted = 0 and Void_ = 0 and TrDate + coalesce(TrTime, '00:00') < v_Later
          and (v_Only is null or OrderNo = v_Only
               or Mf = 3 and exists (select from INTransDtl d
                                     where (d.SiteID, d.Sys, d.ROTNo) = (h.SiteID, h.Sys, v_Only))));
    perform LockHeaders('IN', v_Inventory);
    v_Inventory := array(
        select (SiteID, Sys)::DocumentKey from INTransHdr h
        where Mf <> 0 and Posted = 0 and Void_ = 0 and TrDate + coalesce(TrTime, '00:00') < v_Later
          and (v_Only is null or OrderNo = v_Only
               or Mf = 3 and exists (select from INTransDtl d
                                     where (d.SiteID, d.Sys, d.ROTNo) = (h.SiteID, h.Sys, v_Only)))
        order by SiteID, Sys for no key update);
    v_Hours := array(
        select (SiteID, Sys)::DocumentKey from MF_HATransHdr
        where Posted = 0 and Void_ = 0 and TrDate + coalesce(TrTime, '00:00') < v_Later
          and (v_Only is null or OrderNo = v_Only)
        order by SiteID, Sys for no key update);
    perform from MF_OrderHdr where Void_ = 0 and (v_Only is null or TrNo = v_Only) order by TrNo for no key update;

    update INTransDtl d set COGSUnit = i.StandardCost, COGSUnit2 = round(i.StandardCost * coalesce(r.Rate, 0), 4)
    from unnest(v_Inventory) k
    join INTransHdr h using (SiteID, Sys)
    left join (QZXRate r join QZSetup using (Ccy1, Ccy2)) on r.XRPeriod = h.XRPeriod
    cross join INItem i
    where (d.SiteID, d.Sys, d.ItemID) = (h.SiteID, h.Sys, i.ItemID) and IsPlaced(d)
      and (v_Only is null or h.Mf <> 3 or d.ROTNo = v_Only)
      and (d.COGSUnit, d.COGSUnit2) <> (i.StandardCost, round(i.StandardCost * coalesce(r.Rate, 0), 4));

    update MF_HATransDtl d set Cost = HoursLineCost(d, h.Labor)
    from unnest(v_Hours) k join MF_HATransHdr h using (SiteID, Sys)
    where (d.SiteID, d.Sys) = (h.SiteID, h.Sys) and d.Cost <> HoursLineCost(d, h.Labor);

    with cost (OrderNo, Material, Conversion, Received) as (
        select TrNo, 0, 0, 0 from MF_OrderHdr where Void_ = 0
        union all
        select h.OrderNo, case d.TransCode when 6 then LineValue(d) else 0 end, 0,
               case d.TransCode when 5 then LineValue(d) else 0 end
        from INTransHdr h join INTransDtl d using (SiteID, Sys)
        where h.Mf = 1 and h.Void_ = 0 and h.TrDate + coalesce(h.TrTime, '00:00') < v_Later
        union all
        select d.ROTNo, 0, 0, -LineValue(d)
        from INTransHdr h join INTransDtl d using (SiteID, Sys)
        where h.Mf = 3 and h.Void_ = 0 and h.TrDate + coalesce(h.TrTime, '00:00') < v_Later
        union all
        select h.OrderNo, 0, d.Cost, 0
        from MF_HATransHdr h join MF_HATransDtl d using (SiteID, Sys)
        where h.Void_ = 0 and h.TrDate + coalesce(h.TrTime, '00:00') < v_Later)
    update MF_OrderHdr o set MaterialCost = c.Material, ConversionCost = c.Conversion, ReceivedValue = c.Received
    from (select OrderNo, sum(Material) Material, sum(Conversion) Conversion, sum(Received) Received
          from cost where v_Only is null or OrderNo = v_Only group by OrderNo) c
    where o.TrNo = c.OrderNo
      and (o.MaterialCost, o.ConversionCost, o.ReceivedValue) <> (c.Material, c.Conversion, c.Received);
end
$$;
