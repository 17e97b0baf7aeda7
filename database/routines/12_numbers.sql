-- Final document numbers: the type, the year and month of the period, and a six-digit counter.

-- Takes the next number for one of the kinds, passing over any that was typed by hand. The counter stays locked
-- until the caller commits, so no number is given twice and a rolled-back one is given again.
create function DBA.NextNumber(p_Kinds text[], p_TrType text, p_PeriodID integer) returns text
language plpgsql as $$
declare
    v_Prefix constant text := (select p_TrType || to_char(StartDate, 'YYMM') from QZPeriod where PeriodID = p_PeriodID);
    v_Count integer;
    v_TrNo text;
begin
    if v_Prefix is null then
        perform Refuse('NoSuchPeriod', p_PeriodID::text);
    end if;
    loop
        insert into QZCounter as c (Prefix, LastNo) values (v_Prefix, 1)
        on conflict (Prefix) do update set LastNo = c.LastNo + 1
        returning c.LastNo into v_Count;
        if v_Count > 999999 then
            perform Refuse('NumbersUsedUp', v_Prefix);
        end if;
        v_TrNo := v_Prefix || lpad(v_Count::text, 6, '0');
        exit when not exists (select from AnyDocument where Kind = any (p_Kinds) and TrNo = v_TrNo);
    end loop;
    return v_TrNo;
end
$$;

create function DBA.NextInventoryNumber(p_TrType text, p_PeriodID integer) returns text
language sql
return DBA.NextNumber('{IN}', p_TrType, p_PeriodID);

create function DBA.NextManufacturingNumber(p_TrType text, p_PeriodID integer) returns text
language sql
return DBA.NextNumber('{MFR,MFO,MFH,MFM,INI}', p_TrType, p_PeriodID);

-- The numbers that the counters gave to headers still being entered, each in the transaction that took it. Writing
-- such a number over its header's is completing the document rather than renumbering it. Only the counters write
-- here, so nothing that a client can set makes a renumbering pass for a completion.
create table DBA.GivenNumber (
    HeaderTable text not null,
    SiteID text not null,
    Sys integer not null,
    TrNo text not null,
    GivenIn xid8 not null default pg_current_xact_id(),
    primary key (HeaderTable, SiteID, Sys)
);
comment on table DBA.GivenNumber is 'The counter''s numbers given to headers that are being completed.';
grant select on DBA.GivenNumber to :"login_group";

-- Notes a number given to a header that is being entered: its number is still provisional, or was typed by hand, which
-- a number in the shape of its type's counter is taken not to be. A header that has the counter's number already gets
-- no other as a completion: that would be renumbering it.
create function DBA.NoteGivenNumber(p_Table text, p_SiteID text, p_Sys integer, p_TrType text, p_TrNo text)
returns void
language plpgsql as $$
declare
    v_Number text;
    v_Type text;
begin
    execute format('select TrNo, TrType from DBA.%s where (SiteID, Sys) = ($1, $2)', p_Table)
        into v_Number, v_Type using p_SiteID, p_Sys;
    if v_Type = p_TrType and (v_Number like ':%' or v_Number !~ ('^' || p_TrType || '[0-9]{10}$')) then
        insert into DBA.GivenNumber (HeaderTable, SiteID, Sys, TrNo) values (lower(p_Table), p_SiteID, p_Sys, p_TrNo)
        on conflict (HeaderTable, SiteID, Sys) do update set TrNo = excluded.TrNo, GivenIn = excluded.GivenIn;
    end if;
end
$$;

-- Whether a login's write of this number over a header's completes the document: the counter gave it to that very
-- header in this transaction.
create function DBA.CompletesDocument(p_Table text, p_SiteID text, p_Sys integer, p_TrNo text) returns boolean
language sql stable security definer set search_path from current
return exists (select from GivenNumber where (HeaderTable, SiteID, Sys, TrNo, GivenIn)
                                             = (lower(p_Table), p_SiteID, p_Sys, p_TrNo, pg_current_xact_id()));

-- The kinds of inventory document whose windows use a type, by its transaction code.
create function DBA.InventoryTypeKinds(p_TrType text) returns text[]
language sql stable
return (select case TransCode when 5 then '{Receipt,Issue}'::text[] when 6 then '{Issue,Inspection}'
                              when 20 then '{Transfer}' end
        from DBA.QZTRTYPE where TrType = p_TrType);

-- The kind of manufacturing document that uses a type.
create function DBA.ManufacturingTypeKind(p_TrType text) returns text
language sql stable
return (select case TransCode when 3 then 'Request' when 4 then 'Hours' when 5 then 'MachineUsage'
                              when 6 then 'Sheet' else 'Order' end
        from DBA.MF_TrType where TrType = p_TrType);

-- The next number of an inventory type in a period, for a login who may enter a document of a kind that uses the
-- type. A window that completes a document names its header, to which the number is then given (NoteGivenNumber).
create function DBA.INGetNewTrNo(p_TrType text, p_PeriodID integer, p_SiteID text default null,
                                 p_Sys integer default null) returns text
language plpgsql security definer set search_path from current as $$
declare
    v_Kinds constant text[] := InventoryTypeKinds(p_TrType);
    v_TrNo text;
begin
    if not exists (select from QZTRTYPE where TrType = p_TrType) then
        perform Refuse('NoSuchType', p_TrType);
    end if;
    if p_Sys is not null then
        perform LockDocument('IN', p_SiteID, p_Sys);
        perform RequireRight('INGetNewTrNo', coalesce(InventoryKind(p_SiteID, p_Sys), ''));
    elsif not exists (select from unnest(v_Kinds) k where Allowed('INGetNewTrNo', k)) then
        perform RequireRight('INGetNewTrNo', coalesce(v_Kinds[1], ''));
    end if;
    v_TrNo := NextInventoryNumber(p_TrType, p_PeriodID);
    if p_Sys is not null then
        perform NoteGivenNumber('INTransHdr', p_SiteID, p_Sys, p_TrType, v_TrNo);
    end if;
    return v_TrNo;
end
$$;

-- The next number of a manufacturing type in a period, likewise.
create function DBA.GetNewMFNo(p_TrType text, p_PeriodID integer, p_SiteID text default null,
                               p_Sys integer default null) returns text
language plpgsql security definer set search_path from current as $$
declare
    v_Kind constant text := ManufacturingTypeKind(p_TrType);
    v_Table constant text := case v_Kind when 'Hours' then 'MF_HATransHdr' when 'MachineUsage' then 'MF_MCHTransHdr' end;
    v_TrNo text;
begin
    if v_Kind is null then
        perform Refuse('NoSuchType', p_TrType);
    end if;
    if p_Sys is not null and v_Table is not null then
        perform LockDocument(case v_Kind when 'Hours' then 'MFH' else 'MFM' end, p_SiteID, p_Sys);
    end if;
    perform RequireRight('GetNewMFNo', v_Kind);
    v_TrNo := NextManufacturingNumber(p_TrType, p_PeriodID);
    if p_Sys is not null and v_Table is not null then
        perform NoteGivenNumber(v_Table, p_SiteID, p_Sys, p_TrType, v_TrNo);
    end if;
    return v_TrNo;
end
$$;
