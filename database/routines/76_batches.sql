-- The steps of the posting and unposting wizards. Each takes the approved, non-void documents that its wizard counts:
-- within the dates, entities and types, ends included. One that is refused, or that another user is working on, stays
-- as it was and the rest go on.

create type DBA.BatchRange as (Date1 date, Date2 date, Entity1 text, Entity2 text, Type1 text, Type2 text);

-- Locks and returns a batch of receipts (TransCode 5), issues and inspections (6) or transfers and returns (20).
create function DBA.InventoryBatch(p_Range DBA.BatchRange, p_TransCode integer, p_Posted integer)
returns DBA.DocumentKey[]
language sql as $$
    select array(select (SiteID, Sys)::DocumentKey from INTransHdr
                 where TrDate between p_Range.Date1 and p_Range.Date2
                   and EntityID between p_Range.Entity1 and p_Range.Entity2
                   and TrType between p_Range.Type1 and p_Range.Type2
                   and TransCode = p_TransCode and (Mf = 1 or Mf = 3 and TransCode = 6)
                   and Approved = 1 and Void_ = 0 and Posted = p_Posted
                 for no key update skip locked)
$$;

-- Locks and returns a batch of hours documents.
create function DBA.HoursBatch(p_Range DBA.BatchRange, p_Posted integer) returns DBA.DocumentKey[]
language sql as $$
    select array(select (SiteID, Sys)::DocumentKey from MF_HATransHdr
                 where TrDate between p_Range.Date1 and p_Range.Date2
                   and EntityID between p_Range.Entity1 and p_Range.Entity2
                   and TrType between p_Range.Type1 and p_Range.Type2
                   and Approved = 1 and Void_ = 0 and Posted = p_Posted
                 for no key update skip locked)
$$;

-- Locks and returns a batch of orders: for posting by the day they were closed, for unposting by their own date.
create function DBA.OrderBatch(p_Range DBA.BatchRange, p_Posted integer) returns DBA.DocumentKey[]
language sql as $$
    select array(select (SiteID, Sys)::DocumentKey from MF_OrderHdr
                 where case p_Posted when 0 then Date_Closed else TrDate end between p_Range.Date1 and p_Range.Date2
                   and EntityID between p_Range.Entity1 and p_Range.Entity2
                   and TrType between p_Range.Type1 and p_Range.Type2
                   and TransCode = 1 and Status = 5 + p_Posted and Approved = 1 and Void_ = 0 and Posted = p_Posted
                 for update skip locked)
$$;

-- Posts receipts (5), or issues and inspections (6).
create function DBA.MF_BatchPostDC(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text,
    p_BatchID text, p_TransCode integer)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchPostDC');
    select DBA.PostDocuments(
        'IN', DBA.InventoryBatch((p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), p_TransCode, 0), p_BatchID);
end;

-- Posts transfers and returns. The last argument is the login, which the journal takes from the connection.
create function DBA.MF_BatchPostTransfer(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text,
    p_BatchID text, text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchPostTransfer');
    select DBA.PostDocuments(
        'IN', DBA.InventoryBatch((p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), 20, 0), p_BatchID);
end;

-- Posts hours documents.
create function DBA.MF_BatchPostHoursAcc(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text, p_BatchID text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchPostHoursAcc');
    select DBA.PostDocuments(
        'HA', DBA.HoursBatch((p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), 0), p_BatchID);
end;

-- Posts closed orders.
create function DBA.MF_BatchPostProdOrder(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text, p_BatchID text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchPostProdOrder');
    select DBA.PostDocuments(
        'ORD', DBA.OrderBatch((p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), 0), p_BatchID);
end;

-- Unposts receipts (5), or issues and inspections (6).
create function DBA.MF_BatchUnPostDC(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text, p_TransCode integer)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchUnPostDC');
    select DBA.UnpostDocuments(
        'IN', DBA.InventoryBatch((p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), p_TransCode, 1));
end;

-- Unposts transfers and returns. The last argument is the login.
create function DBA.MF_BatchUnpostTransfer(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text, text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchUnpostTransfer');
    select DBA.UnpostDocuments(
        'IN', DBA.InventoryBatch((p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), 20, 1));
end;

-- Unposts hours documents.
create function DBA.MF_BatchUnPostHoursAcc(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchUnPostHoursAcc');
    select DBA.UnpostDocuments(
        'HA', DBA.HoursBatch((p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), 1));
end;

-- Unposts orders.
create function DBA.MF_BatchUnPostProdOrder(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchUnPostProdOrder');
    select DBA.UnpostDocuments(
        'ORD', DBA.OrderBatch((p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), 1));
end;
