-- What a document must satisfy to be approved. Approve and Approve All both ask here.

-- Whether a line has no quantity. An order's lines are its operations.
create function DBA.HasLineWithoutQuantity(p_Kind text, p_SiteID text, p_Sys integer) returns boolean
language plpgsql stable security definer set search_path from current as $$
begin
    return case p_Kind
        when 'IN' then exists (select from INTransDtl where (SiteID, Sys) = (p_SiteID, p_Sys) and QT <= 0)
        when 'MFR' then exists (select from MF_PRTransDtl where (SiteID, Sys) = (p_SiteID, p_Sys) and QT <= 0)
        when 'MFO' then exists (select from MF_OrderDtl where (SiteID, Sys) = (p_SiteID, p_Sys) and Qty_ordered <= 0)
        else false
    end;
end
$$;

-- Whether a number still begins with ":", which no document may be approved under.
create function DBA.MalformedNumber(p_TrNo text) returns boolean
language sql immutable security definer set search_path from current
return p_TrNo like ':%';

-- The header text fields, 1 to 4, that a document of the kind of this name must have filled before it is completed
-- or approved: those that the kind uses, that take a code from their list, and that have a caption. A field without a
-- caption is not shown, so it cannot be asked for either.
create function DBA.RequiredExtraFields(p_KindName text) returns setof integer
language sql stable security definer set search_path from current as $$
    select f.Field
    from DBA.QZSetup s
    cross join lateral (values (1, s.Hdr1Name, s.Lookup1), (2, s.Hdr2Name, s.Lookup2), (3, s.Hdr3Name, s.Lookup3),
                               (4, s.Hdr4Name, s.Lookup4)) f (Field, Caption, Coded)
    join DBA.QZHeaderTransaction u on u.ID = 'HT' || f.Field and u.TransCode = p_KindName::citext
    where f.Caption <> '' and f.Coded = 1
    order by f.Field
$$;

-- Whether an inventory header leaves empty a field that the kind of this name requires.
create function DBA.MissesExtraField(p_SiteID text, p_Sys integer, p_KindName text) returns boolean
language plpgsql stable security definer set search_path from current as $$
begin
    return exists (
        select from INTransHdr h
        cross join RequiredExtraFields(p_KindName) f (Field)
        where (h.SiteID, h.Sys) = (p_SiteID, p_Sys) and (array[h.String1, h.String2, h.String3, h.String4])[f.Field] = '');
end
$$;

-- Why a document's lines do not do; null when they do.
create function DBA.LinesRefusal(p_Kind text, p_SiteID text, p_Sys integer, p_NeedQuantities boolean) returns text
language sql stable
return case
    when not DBA.HasLines(p_Kind, p_SiteID, p_Sys) then 'Access denied !|Transaction detail is empty.'
    when p_NeedQuantities and DBA.HasLineWithoutQuantity(p_Kind, p_SiteID, p_Sys)
        then 'Access denied !|One or more item(s) has no quantity.'
end;

create function DBA.InventoryRefusal(p_SiteID text, p_Sys integer) returns text
language sql stable as $$
    select coalesce(
        LinesRefusal('IN', SiteID, Sys, TransCode = 20 or ManualCalc_ = 0),
        case
            when TransCode = 6 and Mf = 1 and MF_ItemInPlanbyPDO(SiteID, Sys, OrderNo) > 0
                then 'Cannot Approve Transaction because one or more item(s) is not in planning item(s).'
            when TransCode = 6 and Mf = 1
                 and 0 in (MF_QtyIssueAppException(SiteID, Sys, OrderNo), MF_QtyIssueReceipt(SiteID, Sys, OrderNo))
                then 'Cannot Approve Transaction because quantity of one or more item(s) has exceeding its planning quantity.'
            when MissesExtraField(SiteID, Sys, case when Mf = 3 then 'Inspection Receive FG/Product'
                                                    when TransCode = 5 then 'Receive FG/Product'
                                                    when TransCode = 6 then 'Issue material'
                                                    when MfRet = 0 then 'Transfer Material to Production'
                                                    else 'Return Material to Warehouse' end)
                then 'Access denied !|One or more extra fields has not been set.'
        end)
    from INTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys)
$$;

create function DBA.RequestRefusal(p_SiteID text, p_Sys integer) returns text
language sql stable as $$
    select coalesce(
        case
            when 0 = any (o.Planned) then 'Cannot approve transaction, because one or more related Purchase Request transaction still in planned position'
            when o.Planned is not null then 'Cannot approve transaction, because one or more related Production Order transaction still in planned position'
            when t.UseLines = 1 then LinesRefusal('MFR', r.SiteID, r.Sys, true)
        end,
        case when o.Made = 0 then 'Access denied !|Production Order not exists' end)
    from MF_PRTransHdr r
    left join MF_TrType t using (TrType)
    cross join lateral (select count(*) Made, array_agg(TransCode) filter (where Status < 2) Planned
                        from MF_OrderHdr where TrManualRef2 = r.TrNo || r.SeqNo::text) o
    where (r.SiteID, r.Sys) = (p_SiteID, p_Sys)
$$;

create function DBA.OrderRefusal(p_SiteID text, p_Sys integer) returns text
language sql stable
return coalesce(
    DBA.LinesRefusal('MFO', p_SiteID, p_Sys, true),
    (select 'Access denied !|there are Purchase Transaction(s) of this Order not transferred '
     from DBA.MF_OrderPurchase where (SiteID, Sys, Status) = (p_SiteID, p_Sys, 1) limit 1));

create function DBA.HoursRefusal(p_SiteID text, p_Sys integer) returns text
language sql stable as $$
    select coalesce(LinesRefusal('MFH', h.SiteID, h.Sys, false),
                    case when o.TrNo is null then 'Access denied !|Production Order not exists'
                         when o.Status > 4 then 'Access denied !|Production Order has been closed' end)
    from MF_HATransHdr h left join MF_OrderHdr o on o.TrNo = h.OrderNo
    where (h.SiteID, h.Sys) = (p_SiteID, p_Sys)
$$;

create function DBA.HasRates(p_XRType text, p_Date date) returns boolean
language sql stable
return exists (select from DBA.QzXrPeriod join DBA.QZXRate using (XRPeriod)
               where XRType = p_XRType and p_Date between Date1 and Date2);

create function DBA.SheetRefusal(p_LaNo text) returns text
language sql stable as $$
    select coalesce(
        LinesRefusal('INI', s.LaNo, 0, false),
        case
            when exists (select from INItemInspectSheetDtl d
                         join InItemSpecTplDtl p on (p.TplID, p.Seq) = (s.TplID, d.Seq)
                         where d.LaNo = s.LaNo and p.UseHD <> 2
                           and trim(concat(Sample1, Sample2, Sample3, Sample4, Sample5, Sample6, Sample7, Sample8,
                                           Sample9, Sample10, Sample11, Sample12, Sample13, Sample14, Sample15)) = '')
                then 'Result for this inspection sheet is empty'
            when s.Qty = 0 then 'Access denied !|Cannot approve inspection sheet that have no quantity.'
            when s.QtyAccepted + s.QtyRejected <> s.Qty
                then 'Access denied !|Cannot approve inspection sheet whose total of quantity accepted and rejected is not equal with total quantity.'
            when t.QCTransfer is distinct from 1 then null
            when x.TransCode is distinct from 20
                then 'Access denied !|Location Transfer type in master transaction type has not been set.'
            when (l.QA_, l.Blocked) is distinct from (0, 0)
                then 'Access denied !|QC passed Location ID in master transaction type has not been set.'
            when not (HasRates(x.XRType, s.Date_) and HasRates(x.XRTypeTax, s.Date_))
                then 'Access denied !|Exchange Rate is not set.'
        end)
    from INItemInspectSheet s
    left join MF_TrType t on t.TrType = s.TrType
    left join QZTRTYPE x on x.TrType = t.TransferType
    left join INLOCATION l on l.LocationID = t.QCPassedLocationID
    where s.LaNo = p_LaNo
$$;

-- The message with which the workbench refuses to approve a document, a bar standing for a line break; empty when all
-- is well. A sheet is named by its number and 0.
create function DBA.ApprovalRefusal(p_Kind text, p_SiteID text, p_Sys integer) returns text
language plpgsql stable security definer set search_path from current as $$
begin
    if MalformedNumber((DocumentOf(p_Kind, p_SiteID, p_Sys)).TrNo) then
        return 'Cannot approve document with malformed transaction number (:nnn...).';
    end if;
    return coalesce(case p_Kind
        when 'IN' then InventoryRefusal(p_SiteID, p_Sys)
        when 'MFR' then RequestRefusal(p_SiteID, p_Sys)
        when 'MFO' then OrderRefusal(p_SiteID, p_Sys)
        when 'MFH' then HoursRefusal(p_SiteID, p_Sys)
        when 'MFM' then LinesRefusal('MFM', p_SiteID, p_Sys, false)
        when 'INI' then SheetRefusal(p_SiteID)
    end, '');
end
$$;
