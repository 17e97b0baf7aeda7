-- What the six kinds of document have in common: keys, states and locks.
--
-- Locks are taken in one order: machine usage, inventory documents, hours documents, orders by number, stock by item
-- and location, number counters. The server locks a line before its trigger can ask for the header, which is the wrong
-- way round. So the program asks for the header first, and LockParent settles it for whoever does not.

-- An inspection sheet has only its number for a key, which stands here as its SiteID with Sys 0.
-- Offered says whether the workbench shows the document at all. Approved and Void_ are not widened, or the indexes on
-- what still waits would not serve them.
create view DBA.AnyDocument as
select 'IN'::text Kind, SiteID::text, Sys, TrNo::text, TrDate, TrManualRef::text, EntityID::text, PeriodID, ApprovalPK,
       Approved::smallint, Posted::integer, Void_::smallint, TransCode::integer, MfRet::integer, Mf = 1 Offered
from DBA.INTransHdr
union all
select 'MFR', SiteID::text, Sys, TrNo::text, TrDate, TrManualRef::text, EntityID::text, PeriodID, ApprovalPK,
       Approved::smallint, Posted::integer, Void_::smallint, 0, 0, Posted = 0
from DBA.MF_PRTransHdr
union all
select 'MFO', SiteID::text, Sys, TrNo::text, TrDate, TrManualRef::text, EntityID::text, PeriodID, ApprovalPK,
       Approved::smallint, Posted::integer, Void_::smallint, 0, 0, Status not in (1, 2)
from DBA.MF_OrderHdr
union all
select 'MFH', SiteID::text, Sys, TrNo::text, TrDate, TrManualRef::text, EntityID::text, PeriodID, ApprovalPK,
       Approved::smallint, Posted::integer, Void_::smallint, 0, 0, true
from DBA.MF_HATransHdr
union all
select 'MFM', SiteID::text, Sys, TrNo::text, TrDate, TrManualRef::text, EntityID::text, PeriodID, ApprovalPK,
       Approved::smallint, Posted::integer, Void_::smallint, 0, 0, true
from DBA.MF_MCHTransHdr
union all
select 'INI', LaNo::text, 0, LaNo::text, Date_, OrderNo::text, null, PeriodID, ApprovalPK,
       Approved::smallint, 0, Void_::smallint, 0, 0, true
from DBA.INItemInspectSheet;

create view DBA.AnyApproval as
select 'IN'::text Kind, SiteID::text, Sys, ApproverNo, ApproverID, GroupNo, Approved, Due from DBA.INTransHdrApproval
union all
select 'MFR', SiteID::text, Sys, ApproverNo, ApproverID, GroupNo, Approved, Due from DBA.MF_PRTransHdrApproval
union all
select 'MFO', SiteID::text, Sys, ApproverNo, ApproverID, GroupNo, Approved, Due from DBA.MF_OrderHdrApproval
union all
select 'MFH', SiteID::text, Sys, ApproverNo, ApproverID, GroupNo, Approved, Due from DBA.MF_HATransHdrApproval
union all
select 'MFM', SiteID::text, Sys, ApproverNo, ApproverID, GroupNo, Approved, Due from DBA.MF_MCHTransHdrApproval
union all
select 'INI', LaNo::text, 0, ApproverNo, ApproverID, GroupNo, Approved, Due from DBA.INItemInspectSheetApproval;

grant select on DBA.AnyDocument, DBA.AnyApproval to :"login_group";

-- The header table of a kind. Its approval rows are in the table of that name followed by "Approval".
create function DBA.HeaderTable(p_Kind text) returns text
language plpgsql stable as $$
declare
    v_Table constant text := case p_Kind
        when 'IN' then 'INTransHdr' when 'MFR' then 'MF_PRTransHdr' when 'MFO' then 'MF_OrderHdr'
        when 'MFH' then 'MF_HATransHdr' when 'MFM' then 'MF_MCHTransHdr' when 'INI' then 'INItemInspectSheet' end;
begin
    if v_Table is null then
        perform Refuse('NoSuchKind', p_Kind);
    end if;
    return v_Table;
end
$$;

-- The condition that finds a document of a kind, given its SiteID and Sys as $1 and $2.
create function DBA.KeyCondition(p_Kind text) returns text
language sql immutable
return case p_Kind when 'INI' then 'LaNo = $1' else 'SiteID = $1 and Sys = $2' end;

-- A document's header; all null when there is none.
create function DBA.DocumentOf(p_Kind text, p_SiteID text, p_Sys integer) returns DBA.AnyDocument
language plpgsql stable set plan_cache_mode = force_generic_plan as $$
declare
    v_Document AnyDocument;
begin
    select * into v_Document from AnyDocument where (Kind, SiteID, Sys) = (p_Kind, p_SiteID, p_Sys);
    return v_Document;
end
$$;

-- Locks a document and returns it as it then stands. Refuses when there is none.
create function DBA.LockDocument(p_Kind text, p_SiteID text, p_Sys integer) returns DBA.AnyDocument
language plpgsql as $$
declare
    v_Locked integer;
    v_Document AnyDocument;
begin
    execute format('select 1 from %s where %s for no key update skip locked', HeaderTable(p_Kind), KeyCondition(p_Kind))
        into v_Locked using p_SiteID, p_Sys;
    if v_Locked is null then
        -- Whoever holds the document open in a form may be at lunch, so say who that is rather than wait for them.
        perform RefuseIfHeld(p_Kind, p_SiteID, p_Sys);
        execute format('select from %s where %s for no key update', HeaderTable(p_Kind), KeyCondition(p_Kind))
            using p_SiteID, p_Sys;
    end if;
    v_Document := DocumentOf(p_Kind, p_SiteID, p_Sys);
    if v_Document.Kind is null then
        perform Refuse('NoSuchDocument');
    end if;
    return v_Document;
end
$$;

-- Raises a lock failure that says who holds the document open for change, if somebody does.
create function DBA.RefuseIfHeld(p_Kind text, p_SiteID text, p_Sys integer) returns void
language plpgsql stable as $$
declare
    v_Holder constant text := HolderOf(p_Kind, p_SiteID, p_Sys);
begin
    if v_Holder is not null then
        raise lock_not_available using message = v_Holder;
    end if;
end
$$;

-- Locks the headers of several documents of one kind, in the order of locks. One that another workstation holds open
-- for change is refused at once, saying who, rather than waited for: the clerk who holds it may be at lunch.
create function DBA.LockHeaders(p_Kind text, p_Documents DBA.DocumentKey[]) returns void
language plpgsql as $$
declare
    v_Lock constant text := format('select from %s where (SiteID, Sys) in (select SiteID, Sys from unnest($1)) '
                                   'order by SiteID, Sys for no key update', HeaderTable(p_Kind));
    v_Held DocumentKey;
begin
    execute v_Lock || ' nowait' using p_Documents;
exception when lock_not_available then
    select k.SiteID, k.Sys into v_Held
    from unnest(p_Documents) k
    join pg_locks l on (l.classid, l.objid, l.objsubid) = (HoldKey(p_Kind, k.SiteID)::oid, k.Sys::oid, 2)
    where l.locktype = 'advisory' and l.granted and l.pid <> pg_backend_pid()
      and l.database = (select oid from pg_database where datname = current_database())
    limit 1;
    if found then
        perform RefuseIfHeld(p_Kind, v_Held.SiteID, v_Held.Sys);
    end if;
    execute v_Lock using p_Documents;
end
$$;

-- LockDocument for a caller who already holds one of the document's rows. Whoever holds the header may be waiting for
-- that very row, so this caller stays out of the queue: it tries again and again for five seconds, but gives way early
-- when it keeps somebody else waiting. Either way it fails as for any record in use, and never deadlocks.
create function DBA.LockParent(p_Kind text, p_SiteID text, p_Sys integer) returns DBA.AnyDocument
language plpgsql as $$
declare
    v_Since constant timestamptz := clock_timestamp();
    v_Locked integer;
    v_InTheWay boolean;
    v_Document AnyDocument;
begin
    loop
        execute format('select 1 from %s where %s for no key update skip locked',
                       HeaderTable(p_Kind), KeyCondition(p_Kind))
            into v_Locked using p_SiteID, p_Sys;
        v_Document := DocumentOf(p_Kind, p_SiteID, p_Sys);
        if v_Document.Kind is null then
            perform Refuse('NoSuchDocument');
        end if;
        exit when v_Locked = 1;
        perform RefuseIfHeld(p_Kind, p_SiteID, p_Sys);

        v_InTheWay := exists (select from pg_locks
                              where not granted and pg_backend_pid() = any (pg_blocking_pids(pid)));
        if clock_timestamp() - v_Since > (case when v_InTheWay then interval '100 ms' else interval '5 s' end) then
            raise lock_not_available using message = format('Another user is working on document %s.', v_Document.TrNo);
        end if;
        perform pg_sleep(0.01);
    end loop;
    return v_Document;
end
$$;

-- Whether a row is being deleted because its whole document is, which has then settled everything for it.
create function DBA.GoesWithDocument(p_Operation text, p_Kind text, p_SiteID text, p_Sys integer) returns boolean
language plpgsql stable as $$
begin
    return p_Operation = 'DELETE' and (DocumentOf(p_Kind, p_SiteID, p_Sys)).Kind is null;
end
$$;

create function DBA.LockOrders(p_Orders text[]) returns void
language plpgsql as $$
begin
    perform from MF_OrderHdr where TrNo = any (p_Orders) order by TrNo for no key update;
end
$$;

-- Locks the orders and refuses when one of them is closed.
create function DBA.LockRunningOrders(p_Orders text[]) returns void
language plpgsql as $$
declare
    v_Order record;
begin
    if Holding() then
        perform NoteRunningOrders(p_Orders);
        return;
    end if;
    for v_Order in select TrNo, Status from MF_OrderHdr where TrNo = any (p_Orders) order by TrNo for no key update loop
        if v_Order.Status > 4 then
            perform Refuse('OrderClosed', v_Order.TrNo);
        end if;
    end loop;
end
$$;

-- The production orders that a document reports to, some of them more than once.
create function DBA.OrdersOf(p_Kind text, p_SiteID text, p_Sys integer) returns table (OrderNo text)
language sql stable as $$
    select OrderNo from INTransHdr where p_Kind = 'IN' and (SiteID, Sys) = (p_SiteID, p_Sys) and Mf = 1
    union all
    select ROTNo from INTransDtl where p_Kind = 'IN' and (SiteID, Sys) = (p_SiteID, p_Sys) and ROTNo is not null
    union all
    select OrderNo from MF_HATransHdr where p_Kind = 'MFH' and (SiteID, Sys) = (p_SiteID, p_Sys)
    union all
    select OrderNo from MF_MCHTransDtl where p_Kind = 'MFM' and (SiteID, Sys) = (p_SiteID, p_Sys)
$$;

-- 1 as soon as any approver has approved the document.
create function DBA.GetDetailApproved(p_SiteID text, p_Sys integer, p_Kind text) returns integer
language plpgsql stable security definer set search_path from current set plan_cache_mode = force_generic_plan as $$
begin
    return exists (select from AnyApproval where (Kind, SiteID, Sys, Approved) = (p_Kind, p_SiteID, p_Sys, 1))::integer;
end
$$;

-- Whether the document has a line. An order's lines are its operations, a sheet's its tests.
create function DBA.HasLines(p_Kind text, p_SiteID text, p_Sys integer) returns boolean
language plpgsql stable security definer set search_path from current as $$
begin
    return case p_Kind
        when 'IN' then exists (select from INTransDtl where (SiteID, Sys) = (p_SiteID, p_Sys))
        when 'MFR' then exists (select from MF_PRTransDtl where (SiteID, Sys) = (p_SiteID, p_Sys))
        when 'MFO' then exists (select from MF_OrderDtl where (SiteID, Sys) = (p_SiteID, p_Sys))
        when 'MFH' then exists (select from MF_HATransDtl where (SiteID, Sys) = (p_SiteID, p_Sys))
        when 'MFM' then exists (select from MF_MCHTransDtl where (SiteID, Sys) = (p_SiteID, p_Sys))
        when 'INI' then exists (select from INItemInspectSheetDtl where LaNo = p_SiteID)
    end;
end
$$;

-- Why the document itself forbids changing what it moves or costs; null when it does not.
create function DBA.FrozenBy(p_Document DBA.AnyDocument) returns DBA.Reason
language plpgsql stable as $$
begin
    return case
        when p_Document.Void_ = 1 then 'Void'::Reason
        when p_Document.Posted = 1 then 'Posted'
        when p_Document.Approved = 1 or GetDetailApproved(p_Document.SiteID, p_Document.Sys, p_Document.Kind) = 1
            then 'HasApproval'
    end;
end
$$;

-- Refuses unless what a locked document moves or costs for these orders may change, and locks the orders.
create function DBA.RequireChangeable(p_Document DBA.AnyDocument, p_Orders text[]) returns void
language plpgsql as $$
begin
    perform Refuse(FrozenBy(p_Document), p_Document.TrNo);
    if exists (select from QZPeriod where PeriodID = p_Document.PeriodID and Status in (1, 2)) then
        perform Refuse('PeriodClosed', p_Document.TrNo);
    end if;
    perform LockRunningOrders(p_Orders);
end
$$;

-- Refuses unless a locked document may be voided or deleted, and locks its orders. One without lines counts for
-- nothing, so neither its period nor its order holds it.
create function DBA.RequireRemovable(p_Document DBA.AnyDocument) returns void
language plpgsql as $$
begin
    if HasLines(p_Document.Kind, p_Document.SiteID, p_Document.Sys) then
        perform RequireChangeable(p_Document,
                                  array(select * from OrdersOf(p_Document.Kind, p_Document.SiteID, p_Document.Sys)));
    else
        perform Refuse(FrozenBy(p_Document), p_Document.TrNo);
    end if;
end
$$;

-- Voids a document in the name of the login at work; its triggers take back what it moved and counted.
create function DBA.VoidDocument(p_Kind text, p_SiteID text, p_Sys integer) returns void
language plpgsql as $$
declare
    v_Document constant AnyDocument := LockDocument(p_Kind, p_SiteID, p_Sys);
begin
    perform Refuse(FrozenBy(v_Document), v_Document.TrNo);
    execute format('update %s set Void_ = 1, Changed_by = left($3, 12) where %s',
                   HeaderTable(p_Kind), KeyCondition(p_Kind))
        using p_SiteID, p_Sys, CurrentLogin();
end
$$;

-- A new header gets its Sys and, unless it brings a number, a provisional one.
create function DBA.StartDocument() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    if new.Sys = 0 or not IsOwner() then
        new.Sys := nextval('DocumentSys');
    end if;
    new.TrNo := coalesce(nullif(new.TrNo, ''), ':' || new.Sys);
    return new;
end
$$;
create trigger Start before insert on DBA.INTransHdr for each row execute function DBA.StartDocument();
create trigger Start before insert on DBA.MF_PRTransHdr for each row execute function DBA.StartDocument();
create trigger Start before insert on DBA.MF_OrderHdr for each row execute function DBA.StartDocument();
create trigger Start before insert on DBA.MF_HATransHdr for each row execute function DBA.StartDocument();
create trigger Start before insert on DBA.MF_MCHTransHdr for each row execute function DBA.StartDocument();

-- The trigger's WHEN says what is forbidden, its argument why.
create function DBA.Forbid() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform Refuse(tg_argv[0]::Reason, to_jsonb(old) ->> 'trno');
    return new;
end
$$;

do $$
declare
    v_Table text;
begin
    foreach v_Table in array array['INTransHdr', 'MF_HATransHdr', 'MF_MCHTransHdr'] loop
        execute format($sql$
            create trigger FixKey before update of SiteID, Sys on %1$s for each row
                when ((old.SiteID, old.Sys) <> (new.SiteID, new.Sys))
                execute function Forbid('KeyFixed');
            create trigger FixPosted before update of TrNo, TrDate, TrType, EntityID on %1$s for each row
                when (old.Posted = 1 and (old.TrNo, old.TrDate, old.TrType, old.EntityID)
                                         is distinct from (new.TrNo, new.TrDate, new.TrType, new.EntityID))
                execute function Forbid('Posted');
            create trigger FixVoid before update of Void_ on %1$s for each row
                when (old.Void_ > new.Void_)
                execute function Forbid('Void')
        $sql$, v_Table);
    end loop;
    foreach v_Table in array array['INTransDtl', 'INTransLot', 'MF_HATransDtl', 'MF_MCHTransDtl', 'MF_LabelHdr'] loop
        execute format($sql$
            create trigger FixKey before update of SiteID, Sys, LineNo on %s for each row
                when ((old.SiteID, old.Sys, old.LineNo) <> (new.SiteID, new.Sys, new.LineNo))
                execute function Forbid('KeyFixed')
        $sql$, v_Table);
    end loop;
end
$$;

-- Fired by a change of the header columns that its lines depend on; the argument is the kind.
create function DBA.RequireNoLines() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    if HasLines(tg_argv[0], old.SiteID, old.Sys) then
        perform Refuse('HasLines', old.TrNo);
    end if;
    return new;
end
$$;
