-- What every document prints of its header, the row "h".
select h.TrNo as number, h.TrDate as "date d6-", h.TrTime as "time t1",
       concat_ws(' / ', nullif(h.TrManualRef, ''), nullif(h.TrManualRef2, '')) as reference,
       h.HeaderNote as header_note, h.FooterNote as footer_note, h.Added_by as entered_by,
       case when h.Void_ = 1 then 'VOID'
            when h.Posted = 1 then 'Approved and posted'
            when h.Approved = 1 then 'Approved'
            else 'NOT YET APPROVED' end as state,
       nullif(h.Printed, 0) as printed_before,
       e.Description as entity_name, s.Description as site_name, p.Description as period_name,
       j.ProjectID || ' - ' || j.Description as project_name,
       l.CostID || ' - ' || l.Description as labor_name, t.TimeID || ' - ' || t.Description as shift_name,
       o.TrNo as order_no, o.ItemID || ' - ' || i.Description as product,
       o.Qty_ordered as "order_quantity n-19.4", o.UnitID as order_unit,
       m.McID || ' - ' || m.Description as machine_name,
       coalesce(:PrintedBy::text, session_user) as printed_by, coalesce(:PrintedOn, current_date) as "print_date d6-"
from h
join QZENTITY e on e.EntityID = h.EntityID
join QZSite s on s.SiteID = h.SiteID
join QZPeriod p on p.PeriodID = h.PeriodID
left join QZPROJECTS j on j.ProjectID = h.ProjectID
left join MF_CostCode l on l.CostID = h.Labor
left join MF_Time t on t.TimeID = h.Shift
left join MF_Machine m on m.McID = h.McID
left join MF_OrderHdr o on o.TrNo = h.OrderNo
left join INItem i on i.ItemID = o.ItemID
