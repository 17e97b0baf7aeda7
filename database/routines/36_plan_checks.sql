-- Whether an issue keeps to the plan of its order.

-- How many lines of an issue take an item that the order does not plan.
create function DBA.MF_ItemInPlanbyPDO(p_SiteID text, p_Sys integer, p_OrderNo text) returns integer
language plpgsql stable security definer set search_path from current as $$
begin
    return (select count(*)::integer from INTransDtl d
            where (d.SiteID, d.Sys) = (p_SiteID, p_Sys) and d.ItemID is not null
              and not exists (select from PlannedMaterial m where (m.OrderNo, m.ItemID) = (p_OrderNo, d.ItemID)));
end
$$;

-- 0 when storing the line with this item and quantity would take the issues of its planned material beyond the plan,
-- otherwise 1.
create function DBA.MF_QtyIssueExceed(p_SiteID text, p_Sys integer, p_LineNo integer, p_OrderNo text, p_ItemID text,
                                      p_QT numeric, p_UnitID text) returns integer
language plpgsql stable security definer set search_path from current as $$
declare
    v_Stored INTransDtl;
    v_Plan PlannedMaterial;
    v_Elsewhere numeric;
begin
    select * into v_Stored from INTransDtl where (SiteID, Sys, LineNo) = (p_SiteID, p_Sys, p_LineNo);
    -- An item may be planned on several operations, and the stored line may not yet say which.
    select * into v_Plan from PlannedMaterial where (OrderNo, ItemID) = (p_OrderNo, p_ItemID)
    order by PKSys = v_Stored.InvDiscAmt desc, OperNo = v_Stored.OrderLineNo desc, OperNo limit 1;
    if not found then
        return 1;
    end if;

    v_Elsewhere := v_Plan.Qty_act;
    if IsPlaced(v_Stored) and (v_Stored.InvDiscAmt, v_Stored.ItemID) = (v_Plan.PKSys, p_ItemID) then
        v_Elsewhere := v_Elsewhere - InUnit(p_ItemID, v_Stored.UnitID, v_Plan.UnitID, v_Stored.QT);
    end if;
    return (v_Elsewhere + InUnit(p_ItemID, p_UnitID, v_Plan.UnitID, p_QT) <= v_Plan.Qty_est)::integer;
end
$$;

-- 0 when the issues of a planned material on this document exceed the plan and no approver has consented, otherwise 1.
create function DBA.MF_QtyIssueAppException(p_SiteID text, p_Sys integer, p_OrderNo text) returns integer
language plpgsql stable security definer set search_path from current as $$
begin
    return (exists (select from MF_QtyException where (SiteID, Sys) = (p_SiteID, p_Sys))
            or not exists (select from INTransDtl d
                           join PlannedMaterial m on (m.PKSys, m.ItemID) = (d.InvDiscAmt::integer, d.ItemID)
                           where (d.SiteID, d.Sys, m.OrderNo) = (p_SiteID, p_Sys, p_OrderNo)
                             and m.Qty_act > m.Qty_est))::integer;
end
$$;

-- Records that an approver accepts an issue beyond the plan. Only an approver of the document can, in their own name:
-- the fourth argument is the login, which is taken from the connection.
create function DBA.MF_ItemQtyIssueAppException(p_SiteID text, p_Sys integer, p_OrderNo text, text, p_Reason text)
returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Document constant AnyDocument := LockDocument('IN', p_SiteID, p_Sys);
begin
    perform RequireRight('MF_ItemQtyIssueAppException');
    perform Refuse(nullif(FrozenBy(v_Document), 'HasApproval'), v_Document.TrNo);
    if not IsOwner() and not exists (select from INTransHdrApproval
                                     where (SiteID, Sys, ApproverID) = (p_SiteID, p_Sys, CurrentLogin())) then
        perform Refuse('NotOwnRow', 'an approver of the document');
    end if;
    insert into MF_QtyException (SiteID, Sys, LoginID, OrderNo, Reason)
    values (p_SiteID, p_Sys, CurrentLogin(), p_OrderNo, coalesce(p_Reason, ''))
    on conflict (SiteID, Sys, LoginID) do update set Reason = excluded.Reason;
end
$$;

-- 0 when a receipt-based issue, together with the others on that receipt, takes more of a planned material than the
-- receipt's share of the plan, otherwise 1. The share includes what the machine rejected, which used material too.
create function DBA.MF_QtyIssueReceipt(p_SiteID text, p_Sys integer, p_OrderNo text) returns integer
language plpgsql stable security definer set search_path from current as $$
declare
    v_Receipt constant text := (select InvoiceNo from INTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys) and RO_ = 1);
    v_Made numeric;
begin
    if v_Receipt is null then
        return 1;
    end if;
    select coalesce(sum(InUnit(d.ItemID, d.UnitID, o.UnitID, d.QT + d.QTY_INV)), 0) into v_Made
    from INTransHdr h
    join INTransDtl d using (SiteID, Sys)
    join MF_OrderHdr o on (o.TrNo, o.ItemID) = (h.OrderNo, d.ItemID)
    where h.TrNo = v_Receipt and h.Void_ = 0;

    return (not exists (
        select from INTransHdr h
        join INTransDtl d using (SiteID, Sys)
        join PlannedMaterial m on (m.PKSys, m.ItemID) = (d.InvDiscAmt::integer, d.ItemID)
        where h.InvoiceNo = v_Receipt and h.RO_ = 1 and h.Void_ = 0 and m.OrderNo = p_OrderNo
        group by m.PKSys, m.Qty_est, m.OperationQty
        having bool_or((h.SiteID, h.Sys) = (p_SiteID, p_Sys))
           and sum(InUnit(d.ItemID, d.UnitID, m.UnitID, d.QT))
               > coalesce(round(m.Qty_est * v_Made / nullif(m.OperationQty, 0), 4), 0)))::integer;
end
$$;
