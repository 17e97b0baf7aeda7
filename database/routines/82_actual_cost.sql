-- Recalculating what orders have cost.

-- What each of these orders has cost up to a moment: material issued, the conversion of its hours and the value of
-- what was received, less what inspection rejected. An order with nothing yet costs 0. Each is read through its own
-- documents, so the cost of a few orders does not grow with the years of orders before them.
create function DBA.OrderCosts(p_Orders text[], p_Later timestamp)
returns table (OrderNo text, Material numeric, Conversion numeric, Received numeric)
language sql stable
begin atomic
    select OrderNo, sum(Material), sum(Conversion), sum(Received)
    from (select o, 0, 0, 0 from unnest(p_Orders) o
          union all
          select h.OrderNo, case d.TransCode when 6 then DBA.LineValue(d) else 0 end, 0,
                 case d.TransCode when 5 then DBA.LineValue(d) else 0 end
          from DBA.INTransHdr h join DBA.INTransDtl d using (SiteID, Sys)
          where h.OrderNo = any (p_Orders) and h.Mf = 1 and h.Void_ = 0
            and h.TrDate + coalesce(h.TrTime, '00:00') < p_Later
          union all
          select d.ROTNo, 0, 0, -DBA.LineValue(d)
          from DBA.INTransDtl d join DBA.INTransHdr h using (SiteID, Sys)
          where d.ROTNo = any (p_Orders) and h.Mf = 3 and h.Void_ = 0
            and h.TrDate + coalesce(h.TrTime, '00:00') < p_Later
          union all
          select h.OrderNo, 0, d.Cost, 0
          from DBA.MF_HATransHdr h join DBA.MF_HATransDtl d using (SiteID, Sys)
          where h.OrderNo = any (p_Orders) and h.Void_ = 0
            and h.TrDate + coalesce(h.TrTime, '00:00') < p_Later) c (OrderNo, Material, Conversion, Received)
    group by OrderNo;
end;

-- Re-prices the unposted lines up to the cut-off, whose minute counts in full, at today's standards and rates; this is
-- the one exception to the freeze. Then stores each order's material cost, conversion cost and received value up to
-- then. With p_OneOrder 1 only that order is touched.
--
-- Only an order not yet posted can still cost more or less: posting an order needs all its documents posted, whose
-- lines never change again, and stores what they cost. So the orders of years past are neither read nor locked, and
-- a month end costs the same after ten years as in the first.
--
-- A month's recalculation matches its lines, headers and orders by the hundred thousand in one statement each. In the
-- server's few megabytes of working memory those matchings spill to disk and are read twice, so a big month would
-- cost more per document than a small one; with this much they are made in memory.
create function DBA.MF_RecalcOrderAct(p_CutOff timestamp, p_OneOrder integer, p_OrderNo text) returns void
language plpgsql security definer set search_path from current set plan_cache_mode = force_custom_plan
set work_mem = '64MB' as $$
declare
    v_Later constant timestamp := date_trunc('minute', p_CutOff) + interval '1 minute';
    v_Only constant text := case when p_OneOrder = 1 then coalesce(p_OrderNo, '') end;
    v_Orders text[];
    v_Inventory DocumentKey[];
    v_Hours DocumentKey[];
begin
    perform RequireRight('MF_RecalcOrderAct');
    if v_Only is not null and not exists (select from MF_OrderHdr where TrNo = v_Only) then
        perform Refuse('NoSuchDocument');
    end if;

    -- Posted orders have status 6, which the index on the status finds without reading them.
    v_Orders := array(select TrNo from MF_OrderHdr
                      where Status < 6 and Posted = 0 and Void_ = 0 and (v_Only is null or TrNo = v_Only));

    -- Locked twice: first so that a receipt held open in a form is refused at once, then as each then stands. An
    -- inspection counts for the orders of its lines.
    v_Inventory := array(
        select (h.SiteID, h.Sys)::DocumentKey
        from (select SiteID, Sys from INTransHdr where OrderNo = any (v_Orders)
              union
              select SiteID, Sys from INTransDtl where ROTNo = any (v_Orders)) k
        join INTransHdr h using (SiteID, Sys)
        where (h.OrderNo = any (v_Orders) or h.Mf = 3) and h.Mf <> 0 and h.Posted = 0 and h.Void_ = 0
          and h.TrDate + coalesce(h.TrTime, '00:00') < v_Later);
    perform LockHeaders('IN', v_Inventory);
    v_Inventory := array(
        select (SiteID, Sys)::DocumentKey from INTransHdr
        where (SiteID, Sys) in (select SiteID, Sys from unnest(v_Inventory))
          and Mf <> 0 and Posted = 0 and Void_ = 0 and TrDate + coalesce(TrTime, '00:00') < v_Later
        order by SiteID, Sys for no key update);
    -- The hours not yet posted are found by the index of their marks, past the years of posted ones.
    v_Hours := array(
        select (h.SiteID, h.Sys)::DocumentKey
        from MF_HATransHdrFigures f join MF_HATransHdr h using (SiteID, Sys)
        where f.Posted = 0 and h.OrderNo = any (v_Orders)
          and h.Posted = 0 and h.Void_ = 0 and h.TrDate + coalesce(h.TrTime, '00:00') < v_Later
        order by h.SiteID, h.Sys for no key update of h);
    -- An order posted meanwhile keeps what its posting stored.
    v_Orders := array(select TrNo from MF_OrderHdr where TrNo = any (v_Orders) and Posted = 0 and Void_ = 0
                      order by TrNo for no key update);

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

    update MF_OrderHdr o set MaterialCost = c.Material, ConversionCost = c.Conversion, ReceivedValue = c.Received
    from OrderCosts(v_Orders, v_Later) c
    where o.TrNo = c.OrderNo
      and (o.MaterialCost, o.ConversionCost, o.ReceivedValue) <> (c.Material, c.Conversion, c.Received);
end
$$;
