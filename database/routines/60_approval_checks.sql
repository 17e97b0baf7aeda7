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

-- The ways by which a document is approved. They ask the same rules, but not all of them: a form has already asked
-- for the required extra fields when it completes a document, so its immediate approval does not ask again, and the
-- browses and the workbench tell of an empty one where a form puts the focus on it.
create type DBA.ApprovalPath as enum ('Workbench', 'Browse', 'Form', 'Immediate');

-- How the workbench and Approve All word a reason of ApprovalFault, a bar standing for a line break.
create function DBA.WorkbenchWords(p_Reason text) returns text
language sql immutable
return case p_Reason
    when 'MalformedNumber' then 'Cannot approve document with malformed transaction number (:nnn...).'
    when 'NoLines' then 'Access denied !|Transaction detail is empty.'
    when 'LineWithoutQuantity' then 'Access denied !|One or more item(s) has no quantity.'
    when 'Unplanned' then 'Cannot Approve Transaction because one or more item(s) is not in planning item(s).'
    when 'OverPlan' then 'Cannot Approve Transaction because quantity of one or more item(s) has exceeding its planning quantity.'
    when 'OverReceiptShare' then 'Cannot Approve Transaction because quantity of one or more item(s) has exceeding its planning quantity.'
    when 'ExtraFieldEmpty' then 'Access denied !|One or more extra fields has not been set.'
    when 'NoOrder' then 'Access denied !|Production Order not exists'
    when 'OrderClosed' then 'Access denied !|Production Order has been closed'
end;

-- Why a document's lines do not do; null when they do.
create function DBA.LinesFault(p_Kind text, p_SiteID text, p_Sys integer, p_NeedQuantities boolean) returns text
language sql stable
return case
    when not DBA.HasLines(p_Kind, p_SiteID, p_Sys) then 'NoLines'
    when p_NeedQuantities and DBA.HasLineWithoutQuantity(p_Kind, p_SiteID, p_Sys) then 'LineWithoutQuantity'
end;

create function DBA.LinesRefusal(p_Kind text, p_SiteID text, p_Sys integer, p_NeedQuantities boolean) returns text
language sql stable
return DBA.WorkbenchWords(DBA.LinesFault(p_Kind, p_SiteID, p_Sys, p_NeedQuantities));

-- What stands against approving an inventory document by a path. A window names the document by the kind of its
-- extra fields, and approves it by that window's rules: an issue is held to its order's plan, a receipt counts only
-- the lines that receive, an inspection asks neither. The workbench names none and has rules of its own.
create function DBA.InventoryFault(p_SiteID text, p_Sys integer, p_Path DBA.ApprovalPath, p_KindName text,
                                   out Reason text, out Field text)
language plpgsql stable as $$
declare
    h INTransHdr;
    v_Issue constant boolean := p_KindName = 'Issue Material';
    v_Receipt constant boolean := p_KindName = 'Receive FG/Product';
    v_Material boolean;
    v_Unplanned boolean;
    v_OverPlan boolean;
    v_Over boolean;
    v_Empty integer;
begin
    select * into h from INTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys);
    v_Material := h.TransCode = 6;

    if p_Path = 'Workbench' then
        Reason := case
            when MalformedNumber(h.TrNo) then 'MalformedNumber'
            else coalesce(
                LinesFault('IN', p_SiteID, p_Sys, h.TransCode = 20 or h.ManualCalc_ = 0),
                case
                    when v_Material and h.Mf = 1 and MF_ItemInPlanbyPDO(p_SiteID, p_Sys, h.OrderNo) > 0 then 'Unplanned'
                    when v_Material and h.Mf = 1 and MF_QtyIssueAppException(p_SiteID, p_Sys, h.OrderNo) = 0
                        then 'OverPlan'
                    when v_Material and h.Mf = 1 and MF_QtyIssueReceipt(p_SiteID, p_Sys, h.OrderNo) = 0
                        then 'OverReceiptShare'
                    when MissesExtraField(p_SiteID, p_Sys, case when h.Mf = 3 then 'Inspection Receive FG/Product'
                                                                when h.TransCode = 5 then 'Receive FG/Product'
                                                                when v_Material then 'Issue material'
                                                                when h.MfRet = 0 then 'Transfer Material to Production'
                                                                else 'Return Material to Warehouse' end)
                        then 'ExtraFieldEmpty'
                end)
        end;
        return;
    end if;

    -- An issue approved as it is completed is held to its plan before anything else, in the words of that moment.
    -- One based on a receipt is held to the receipt's share only with the rest of the checks.
    if p_Path = 'Immediate' and v_Issue then
        if h.RO_ = 0 and MF_QtyIssueReceipt(p_SiteID, p_Sys, h.OrderNo) = 0 then
            Reason := 'OverReceiptShare';
            return;
        end if;
        v_Unplanned := MF_ItemInPlanbyPDO(p_SiteID, p_Sys, h.OrderNo) > 0;
        v_OverPlan := MF_QtyIssueAppException(p_SiteID, p_Sys, h.OrderNo) = 0;
        Reason := case when v_Unplanned and v_OverPlan then 'UnplannedAndOverPlan' when v_Unplanned then 'Unplanned'
                       when v_OverPlan then 'OverPlan' end;
        if Reason is not null then
            return;
        end if;
    end if;

    if MalformedNumber(h.TrNo) then
        Reason := 'MalformedNumber';
        return;
    end if;
    -- A form waits for them only while the document can still be changed.
    if p_Path = 'Browse' or p_Path = 'Form' and h.Approved = 0 and h.Void_ = 0 then
        select f into v_Empty from RequiredExtraFields(p_KindName) f
        where (array[h.String1, h.String2, h.String3, h.String4])[f] = ''
        order by f limit 1;
        if v_Empty is not null then
            Reason := 'ExtraFieldEmpty';
            Field := case when p_Path = 'Form' then 'String' || v_Empty end;
            return;
        end if;
    end if;
    Reason := case
        when v_Receipt then coalesce(LinesFault('IN', p_SiteID, p_Sys, false),
                                     case when exists (select from INTransDtl where (SiteID, Sys) = (p_SiteID, p_Sys)
                                                       and TransCode = 5 and QT <= 0)
                                          then 'LineWithoutQuantity' end)
        else LinesFault('IN', p_SiteID, p_Sys, v_Issue)
    end;
    if Reason is not null or not v_Issue then
        return;
    end if;
    if p_Path = 'Immediate' then
        Reason := case when h.RO_ <> 0 and MF_QtyIssueReceipt(p_SiteID, p_Sys, h.OrderNo) = 0 then 'OverReceiptShare' end;
        return;
    end if;

    -- What an issue takes beyond its plan. Only material counts against the plan; every issue counts against the
    -- receipts' share. On its form an approver may excuse it, giving a reason.
    v_Unplanned := v_Material and MF_ItemInPlanbyPDO(p_SiteID, p_Sys, h.OrderNo) > 0;
    v_OverPlan := v_Material and MF_QtyIssueAppException(p_SiteID, p_Sys, h.OrderNo) = 0;
    if p_Path = 'Browse' then
        Reason := case when v_Unplanned and v_OverPlan then 'UnplannedAndOverPlan' when v_Unplanned then 'Unplanned'
                       when v_OverPlan then 'OverPlan'
                       when MF_QtyIssueReceipt(p_SiteID, p_Sys, h.OrderNo) = 0 then 'OverReceiptShare' end;
    else
        v_Over := v_OverPlan or MF_QtyIssueReceipt(p_SiteID, p_Sys, h.OrderNo) = 0;
        Reason := case
            when h.QtyException = 0 and v_Unplanned then 'Unplanned'
            when h.QtyException = 0 and v_Over then 'OverPlan'
            when v_Over and h.QtyExceptReason = '' then
                case when v_OverPlan and not v_Unplanned then 'OverPlanWithoutReason' else 'BeyondPlanWithoutReason' end
        end;
        Field := case when Reason like '%WithoutReason' then 'QtyExceptReason' end;
    end if;
end
$$;

-- What stands against approving a document by a path, as a reason that the path words itself, and the header column
-- that a form selects for it, if any; both null when nothing does. A window asks it after storing what is being
-- typed, so that it judges what would be approved. The approval order is not asked here: the workbench lists only the
-- rows whose turn it is, and the windows ask QZ_AllowedToApprove. An inventory document is named by the kind of its
-- extra fields, as in RequiredExtraFields. Production requests, orders and inspection sheets are approved by the
-- workbench alone, and but for their numbers ApprovalRefusal holds their rules.
create function DBA.ApprovalFault(p_Kind text, p_SiteID text, p_Sys integer, p_Path DBA.ApprovalPath,
                                  p_KindName text default null, out Reason text, out Field text)
language plpgsql stable security definer set search_path from current as $$
declare
    v_TrNo text;
begin
    if p_Kind = 'IN' then
        select f.Reason, f.Field into Reason, Field from InventoryFault(p_SiteID, p_Sys, p_Path, p_KindName) f;
        return;
    end if;
    v_TrNo := (DocumentOf(p_Kind, p_SiteID, p_Sys)).TrNo;
    -- On its form a machine-usage document numbered by hand cannot be approved with its number left empty.
    if MalformedNumber(v_TrNo) or p_Kind = 'MFM' and p_Path = 'Form' and coalesce(v_TrNo, '') = '' then
        Reason := 'MalformedNumber';
    elsif p_Kind = 'MFH' then
        select coalesce(LinesFault('MFH', h.SiteID, h.Sys, false),
                        case when p_Path = 'Immediate' then null
                             when o.TrNo is null then 'NoOrder'
                             when p_Path = 'Workbench' and o.Status > 4 then 'OrderClosed' end)
        into Reason
        from MF_HATransHdr h left join MF_OrderHdr o on o.TrNo = h.OrderNo
        where (h.SiteID, h.Sys) = (p_SiteID, p_Sys);
    elsif p_Kind = 'MFM' then
        Reason := LinesFault('MFM', p_SiteID, p_Sys, false);
    end if;
end
$$;

create function DBA.RequestRefusal(p_SiteID text, p_Sys integer) returns text
language sql stable as $$
    select coalesce(
        case
            when 0 = any (o.Planned) then 'Cannot approve transaction, because one or more related Purchase Request transaction still in planned position'
            when o.Planned is not null then 'Cannot approve transaction, because one or more related Production Order transaction still in planned position'
            when t.UseLines = 1 then LinesRefusal('MFR', r.SiteID, r.Sys, true)
        end,
        case when o.Made = 0 then WorkbenchWords('NoOrder') end)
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

-- The message with which the workbench and Approve All refuse to approve a document, a bar standing for a line
-- break; empty when all is well. A sheet is named by its number and 0.
create function DBA.ApprovalRefusal(p_Kind text, p_SiteID text, p_Sys integer) returns text
language plpgsql stable security definer set search_path from current as $$
begin
    return coalesce(WorkbenchWords((ApprovalFault(p_Kind, p_SiteID, p_Sys, 'Workbench')).Reason),
                    case p_Kind
                        when 'MFR' then RequestRefusal(p_SiteID, p_Sys)
                        when 'MFO' then OrderRefusal(p_SiteID, p_Sys)
                        when 'INI' then SheetRefusal(p_SiteID)
                    end, '');
end
$$;

-- What stands against approving a document when a login marks its row by itself, in words: the rules of the header
-- form's approval, which every approver of the windows' kinds may use, and for the kinds that only the workbench
-- approves, the workbench's. Empty when nothing does. The windows have asked the same before they mark a row.
create function DBA.MarkFault(p_Document DBA.AnyDocument) returns text
language plpgsql stable as $$
declare
    v_Kind constant text := case p_Document.Kind when 'IN' then InventoryKind(p_Document.SiteID, p_Document.Sys) end;
    v_Reason text;
begin
    if p_Document.Kind in ('MFR', 'MFO', 'INI') or v_Kind = 'Transfer' then
        return replace(ApprovalRefusal(p_Document.Kind, p_Document.SiteID, p_Document.Sys), '|', ' ');
    end if;
    v_Reason := (ApprovalFault(p_Document.Kind, p_Document.SiteID, p_Document.Sys, 'Form',
                               case v_Kind when 'Issue' then 'Issue Material' when 'Receipt' then 'Receive FG/Product'
                                           when 'Inspection' then 'Inspection Receive FG/Product' end)).Reason;
    return case v_Reason
        when 'MalformedNumber' then 'it has no final number yet.'
        when 'NoLines' then 'it has no lines.'
        when 'LineWithoutQuantity' then 'a line has no quantity.'
        when 'Unplanned' then 'an item is not in the plan of its order.'
        when 'OverPlan' then 'an item goes beyond its planned quantity.'
        when 'UnplannedAndOverPlan' then 'an item is not in the plan of its order, and another goes beyond it.'
        when 'OverReceiptShare' then 'an item goes beyond the share of the plan that its receipt allows.'
        when 'OverPlanWithoutReason' then 'it goes beyond the plan, and no reason is given.'
        when 'BeyondPlanWithoutReason' then 'it goes beyond the plan, and no reason is given.'
        when 'ExtraFieldEmpty' then 'an extra field that it needs is empty.'
        when 'NoOrder' then 'its production order does not exist.'
        when 'OrderClosed' then 'its production order is closed.'
        else coalesce(v_Reason, '') end;
end
$$;
