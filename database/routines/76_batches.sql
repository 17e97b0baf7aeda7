-- The steps of the posting and unposting wizards. Each takes the approved, non-void documents that its wizard counts:
-- within the dates, entities and types, ends included. One that is refused, or that another user is working on, stays
-- as it was and the rest go on; BatchFailures() then says why each was left.

create type DBA.BatchRange as (Date1 date, Date2 date, Entity1 text, Entity2 text, Type1 text, Type2 text);

-- The documents of a step, approved or not: within the dates, entities and types, ends included, not void, and not
-- yet posted (p_Posted 0) or posted (1). Receipts (TransCode 5), issues and inspections (6) and transfers and returns
-- (20) are the inventory documents (IN); orders (ORD) are posted once closed, by the day they were closed, and unposted
-- by their own date. The wizard counts what it will do by the same rule as the batch does it.
create function DBA.BatchDocuments(p_Source text, p_Range DBA.BatchRange, p_TransCode integer, p_Posted integer)
returns table (SiteID varchar, Sys integer, Approved smallint)
language sql stable as $$
    select SiteID, Sys, Approved from DBA.INTransHdr
    where p_Source = 'IN'
      and TrDate between p_Range.Date1 and p_Range.Date2
      and EntityID between p_Range.Entity1 and p_Range.Entity2
      and TrType between p_Range.Type1 and p_Range.Type2
      and TransCode = p_TransCode and (Mf = 1 or Mf = 3 and TransCode = 6)
      and Void_ = 0 and Posted = p_Posted
    union all
    select SiteID, Sys, Approved from DBA.MF_HATransHdr
    where p_Source = 'HA'
      and TrDate between p_Range.Date1 and p_Range.Date2
      and EntityID between p_Range.Entity1 and p_Range.Entity2
      and TrType between p_Range.Type1 and p_Range.Type2
      and Void_ = 0 and Posted = p_Posted
    union all
    select SiteID, Sys, Approved from DBA.MF_OrderHdr
    where p_Source = 'ORD'
      and case p_Posted when 0 then Date_Closed else TrDate end between p_Range.Date1 and p_Range.Date2
      and EntityID between p_Range.Entity1 and p_Range.Entity2
      and TrType between p_Range.Type1 and p_Range.Type2
      and TransCode = 1 and Status = 5 + p_Posted and Void_ = 0 and Posted = p_Posted
$$;
grant execute on function DBA.BatchDocuments(text, DBA.BatchRange, integer, integer) to :"login_group";

-- How many documents of a step wait among the approved (p_Approved 1) or the unapproved ones (0). The wizard counts
-- with the login's own rights, as it reads the documents' lists.
create function DBA.BatchWaiting(
    p_Source text, p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text,
    p_TransCode integer, p_Posted integer, p_Approved integer)
returns integer
language sql stable
return (select count(*) from DBA.BatchDocuments(p_Source, (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2),
                                                 p_TransCode, p_Posted)
        where Approved = p_Approved);
grant execute on function DBA.BatchWaiting(text, date, date, text, text, text, text, integer, integer, integer)
    to :"login_group";

-- Locks the approved documents of a batch and returns them, passing over those that another user holds. They are
-- chosen again under the locks, so that one changed meanwhile is taken or left as it now stands.
create function DBA.LockBatch(p_Source text, p_Range DBA.BatchRange, p_TransCode integer, p_Posted integer)
returns DBA.DocumentKey[]
language plpgsql set plan_cache_mode = force_custom_plan as $$
declare
    v_Locked DocumentKey[];
begin
    execute format('select array(select (SiteID, Sys)::DocumentKey from %s where (SiteID, Sys) in '
                   '(select SiteID, Sys from BatchDocuments($1, $2, $3, $4) where Approved = 1) '
                   'order by SiteID, Sys for %s skip locked)',
                   HeaderTable(KindOfSource(p_Source)), case p_Source when 'ORD' then 'update' else 'no key update' end)
        into v_Locked using p_Source, p_Range, p_TransCode, p_Posted;
    return array(select (SiteID, Sys)::DocumentKey from BatchDocuments(p_Source, p_Range, p_TransCode, p_Posted)
                 where Approved = 1 and (SiteID, Sys) in (select SiteID, Sys from unnest(v_Locked)));
end
$$;

-- The documents of a step that a batch has left as they were: those that its wizard counts as failed. Of orders
-- it counts only the approved ones, of the others also those that wait for approval.
create function DBA.BatchLeftovers(p_Source text, p_Range DBA.BatchRange, p_TransCode integer, p_Posted integer)
returns setof DBA.DocumentKey
language sql stable as $$
    select SiteID, Sys from DBA.BatchDocuments(p_Source, p_Range, p_TransCode, p_Posted)
    where Approved = 1 or p_Posted = 0 and p_Source <> 'ORD'
$$;

-- What the last batch of each connection left behind, and why. The wizard lists it under the count.
create unlogged table DBA.BatchFailure (
    Pid integer not null default pg_backend_pid(),
    TrNo text not null,
    Message text not null
);
create index BatchFailure_Pid on DBA.BatchFailure (Pid);
comment on table DBA.BatchFailure is 'The documents that the last batch of a connection left, with the reason.';

-- Posts (p_Posted 0) or unposts (1) a batch, and records why each document that it leaves was left.
create function DBA.RunBatch(
    p_Source text, p_Range DBA.BatchRange, p_TransCode integer, p_Posted integer, p_BatchID text default null)
returns void
language plpgsql set plan_cache_mode = force_custom_plan as $$
declare
    v_Keys DocumentKey[];
begin
    -- A connection's number may have served an earlier one, which left its rows when it went.
    delete from BatchFailure where Pid = pg_backend_pid();
    v_Keys := LockBatch(p_Source, p_Range, p_TransCode, p_Posted);
    if p_Posted = 0 then
        perform PostDocuments(p_Source, v_Keys, p_BatchID);
    else
        perform UnpostDocuments(p_Source, v_Keys);
    end if;
    -- What nothing stands against was only passed over because another user held it.
    insert into BatchFailure (TrNo, Message)
    select s.TrNo,
           RefusalText(coalesce(case p_Posted when 0 then s.CannotPost else s.CannotUnpost end, 'InUse'), s.TrNo)
    from BatchLeftovers(p_Source, p_Range, p_TransCode, p_Posted) k
    join PostingState s using (SiteID, Sys)
    where s.Source = p_Source;
end
$$;

-- The documents that the connection's last batch left, with the reason for each.
create function DBA.BatchFailures() returns table (TrNo text, Message text)
language sql stable security definer set search_path from current as $$
    select TrNo, Message from DBA.BatchFailure where Pid = pg_backend_pid() order by TrNo
$$;

-- Posts receipts (5), or issues and inspections (6).
create function DBA.MF_BatchPostDC(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text,
    p_BatchID text, p_TransCode integer)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchPostDC');
    select DBA.RunBatch('IN', (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), p_TransCode, 0, p_BatchID);
end;

-- Posts transfers and returns. The last argument is the login, which the journal takes from the connection.
create function DBA.MF_BatchPostTransfer(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text,
    p_BatchID text, text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchPostTransfer');
    select DBA.RunBatch('IN', (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), 20, 0, p_BatchID);
end;

-- Posts hours documents.
create function DBA.MF_BatchPostHoursAcc(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text, p_BatchID text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchPostHoursAcc');
    select DBA.RunBatch('HA', (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), null, 0, p_BatchID);
end;

-- Posts closed orders.
create function DBA.MF_BatchPostProdOrder(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text, p_BatchID text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchPostProdOrder');
    select DBA.RunBatch('ORD', (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), null, 0, p_BatchID);
end;

-- Unposts receipts (5), or issues and inspections (6).
create function DBA.MF_BatchUnPostDC(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text, p_TransCode integer)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchUnPostDC');
    select DBA.RunBatch('IN', (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), p_TransCode, 1);
end;

-- Unposts transfers and returns. The last argument is the login.
create function DBA.MF_BatchUnpostTransfer(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text, text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchUnpostTransfer');
    select DBA.RunBatch('IN', (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), 20, 1);
end;

-- Unposts hours documents.
create function DBA.MF_BatchUnPostHoursAcc(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchUnPostHoursAcc');
    select DBA.RunBatch('HA', (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), null, 1);
end;

-- Unposts orders.
create function DBA.MF_BatchUnPostProdOrder(
    p_Date1 date, p_Date2 date, p_Entity1 text, p_Entity2 text, p_Type1 text, p_Type2 text)
returns void
language sql security definer set search_path from current
begin atomic
    select DBA.RequireRight('MF_BatchUnPostProdOrder');
    select DBA.RunBatch('ORD', (p_Date1, p_Date2, p_Entity1, p_Entity2, p_Type1, p_Type2), null, 1);
end;
