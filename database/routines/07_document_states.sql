-- Where a document stands in its life, and what a login may still write of it there. The windows make an approved,
-- posted or void document read-only, and so one in a period closed for entry; the database holds a login's own writes
-- to the same, so that psql or a spreadsheet gets no further than a form.

-- What of each table a login may still change while its document is in a state: the columns that a window still
-- writes there, and whether a row may still go. Nothing else is written, and no row is added. Every table that the
-- document guard watches has a row for every state.
create table DBA.DocumentStateRule (
    TableName regclass not null,
    State text not null check (State in ('Approved', 'Posted', 'Void', 'PeriodClosed')),
    Writable name[] not null default '{}',
    Removable boolean not null default false,
    primary key (TableName, State)
);
comment on table DBA.DocumentStateRule is 'What a login may still write of a document in each state.';
grant select on DBA.DocumentStateRule to :"login_group";

-- A header keeps who changed it last, and takes a new number from the browse's Change No until it is posted. A line
-- also keeps its remarks and extra fields, which its form still offers on an approved or posted document; a lot gives
-- its line its quantity, and so stays as it is. A void document may still be deleted, once its approvals have gone with
-- the void.
insert into DBA.DocumentStateRule (TableName, State, Writable, Removable)
select t.Name::regclass, s.State,
       case when s.State = 'Void' and t.Part <> 'header' then '{}'
            when s.State <> 'Posted' and t.Part = 'header' then t.Writable::name[] || 'trno'::name
            else t.Writable::name[] end,
       s.State = 'Void' and t.Part = 'header'
from (values
    ('DBA.INTransHdr', 'header', '{changed_by}'),
    ('DBA.INTransDtl', 'line', '{changed_by,remarks,string1,string2,string3,string4,date1}'),
    ('DBA.INTransLot', 'lot', '{}'),
    ('DBA.MF_HATransHdr', 'header', '{changed_by}'),
    ('DBA.MF_HATransDtl', 'line', '{changed_by,remark}'),
    ('DBA.MF_MCHTransHdr', 'header', '{changed_by}'),
    ('DBA.MF_MCHTransDtl', 'line', '{changed_by,remark,string1,numeric1,string2,string3,string4,date1}'))
    t (Name, Part, Writable)
cross join (values ('Approved'), ('Posted'), ('Void'), ('PeriodClosed')) s (State);

-- A roll label keeps its reference texts and remarks open, as its form does, and the label browses delete it in any
-- state.
insert into DBA.DocumentStateRule (TableName, State, Writable, Removable)
select 'DBA.MF_LabelHdr', State, '{nola1,nola2,nola3,remark}', true
from (values ('Approved'), ('Posted'), ('Void'), ('PeriodClosed')) s (State);

-- An approval row is marked or cleared, and so dated, only while its document may still be approved or withdrawn: not
-- once it is posted or void. In a period closed for entry the windows differ (issues, receipts and inspections go by
-- the period that the user works in, machine usage by its own, hours by none), so there its marks stay open here.
insert into DBA.DocumentStateRule (TableName, State, Writable)
select t.Name::regclass, s.State,
       case when s.State in ('Approved', 'PeriodClosed') then '{approved,approveddate}'::name[] else '{}' end
from (values ('DBA.INTransHdrApproval'), ('DBA.MF_HATransHdrApproval'), ('DBA.MF_MCHTransHdrApproval')) t (Name)
cross join (values ('Approved'), ('Posted'), ('Void'), ('PeriodClosed')) s (State);

-- A stored document's entity and date are the form's fields of those rights.
insert into DBA.GuardedAction (Action, Kind, AccessKey, RightName, Doing) values
    ('change entity of document', 'Issue', 'FMaterialIssue', 'Entity ID', 'change the entity of material issues'),
    ('change entity of document', 'Receipt', 'FProductReceipt', 'Entity ID', 'change the entity of product receipts'),
    ('change entity of document', 'Inspection', 'FInspectionReceive', 'Entity ID',
     'change the entity of receipt inspections'),
    ('change date of document', 'Issue', 'FMaterialIssue', 'Trdate', 'change the date of material issues'),
    ('change date of document', 'Receipt', 'FProductReceipt', 'TrDate', 'change the date of product receipts'),
    ('change date of document', 'Inspection', 'FInspectionReceive', 'Trdate', 'change the date of receipt inspections'),
    ('change date of document', 'Hours', 'fHoursAccounting', 'Trdate', 'change the date of hours'),
    ('change date of document', 'MachineUsage', 'FMachineUsed', 'Trdate', 'change the date of machine usage');

-- The states that a document is in, from its header as it stands. The header's own approval counts as soon as any
-- approver has given theirs, as the forms count it.
create function DBA.DocumentStates(p_Kind text, p_Header jsonb) returns text[]
language plpgsql stable as $$
declare
    v_States text[] := '{}'::text[];
begin
    if p_Header is null then
        return v_States;
    end if;
    if (p_Header ->> 'void_')::integer = 1 then
        v_States := v_States || 'Void'::text;
    end if;
    if (p_Header ->> 'posted')::integer = 1 then
        v_States := v_States || 'Posted'::text;
    end if;
    if (p_Header ->> 'approved')::integer = 1
       or GetDetailApproved(p_Header ->> 'siteid', (p_Header ->> 'sys')::integer, p_Kind) = 1 then
        v_States := v_States || 'Approved'::text;
    end if;
    if exists (select from QZPeriod where PeriodID = (p_Header ->> 'periodid')::integer and Status in (1, 2)) then
        v_States := v_States || 'PeriodClosed'::text;
    end if;
    return v_States;
end
$$;

-- The header of a line's or lot's document, as it stands.
create function DBA.HeaderRow(p_Kind text, p_SiteID text, p_Sys integer) returns jsonb
language plpgsql stable as $$
begin
    return case p_Kind
        when 'IN' then (select to_jsonb(h) from INTransHdr h where (SiteID, Sys) = (p_SiteID, p_Sys))
        when 'MFH' then (select to_jsonb(h) from MF_HATransHdr h where (SiteID, Sys) = (p_SiteID, p_Sys))
        when 'MFM' then (select to_jsonb(h) from MF_MCHTransHdr h where (SiteID, Sys) = (p_SiteID, p_Sys))
    end;
end
$$;

-- Refuses a login's own write of a header, line or lot that the document's state holds, with the words of the window
-- that would have refused it. p_Table is the table written, p_Kind is IN, MFH or MFM; p_Header the document's header before the write.
create function DBA.RequireStateAllows(p_Table regclass, p_Kind text, p_Header jsonb, p_Operation text,
                                       p_Old jsonb, p_New jsonb) returns void
language plpgsql stable as $$
declare
    v_States constant text[] := DocumentStates(p_Kind, p_Header);
    v_Changed name[];
    v_Rule DocumentStateRule;
begin
    if v_States = '{}' then
        return;
    end if;
    if p_Operation = 'UPDATE' then
        select coalesce(array_agg(n.key::name), '{}') into v_Changed
        from jsonb_each(p_New) n where n.value is distinct from p_Old -> n.key;
    end if;
    for v_Rule in
        select r.* from DocumentStateRule r join unnest(v_States) with ordinality s (State, Position) using (State)
        where r.TableName = p_Table
        order by s.Position
    loop
        continue when p_Operation = 'UPDATE' and v_Changed <@ v_Rule.Writable
                   or p_Operation = 'DELETE' and v_Rule.Removable;
        perform Refuse(case
            when v_Rule.State = 'Void' then 'Void'::Reason
            when v_Rule.State = 'Posted' then 'Posted'
            when v_Rule.State = 'PeriodClosed' then 'PeriodClosed'
            when p_Operation = 'INSERT' then 'ApprovedLineInserted'
            when p_Operation = 'DELETE' and p_Old ? 'lineno' then 'ApprovedLineDeleted'
            when p_Operation = 'DELETE' then 'ApprovedDeleted'
            else 'HasApproval' end, p_Header ->> 'trno');
    end loop;
end
$$;

-- What a login's own write of a header keeps in any state. Its entity and type are fixed once it has lines, which were
-- priced and counted for them, and its entity is its order's, so that the order's work in process stays in one
-- entity's books. Its date lies within its period, so that its journal does too. A stored document's entity and date
-- change only under the rights of the form's fields; while it is being entered, its type still sets them.
-- p_Kind is the kind that the rights map names, p_DocumentKind IN, MFH or MFM.
create function DBA.RequireHeaderKept(p_Kind text, p_DocumentKind text, p_Operation text, p_Old jsonb, p_New jsonb)
returns void
language plpgsql stable as $$
declare
    v_Entered constant boolean := p_Operation = 'UPDATE' and coalesce(p_Old ->> 'trno', '') <> ''
                                  and p_Old ->> 'trno' not like ':%';
    v_NewEntity constant boolean := p_Operation = 'INSERT' or p_New ->> 'entityid' is distinct from p_Old ->> 'entityid';
    v_Period QZPeriod;
    v_Order MF_OrderHdr;
begin
    if p_Operation = 'DELETE' then
        return;
    end if;
    -- An entered document keeps a final number. One that looks provisional would make it pass for a document still
    -- being entered, which whoever may enter documents may delete.
    if v_Entered and p_New ->> 'trno' is distinct from p_Old ->> 'trno'
       and coalesce(p_New ->> 'trno', '') !~ '^[^:].{0,14}$' then
        perform Refuse('NumberMalformed');
    end if;
    if v_Entered and v_NewEntity and p_DocumentKind = 'IN' then
        perform RequireRight('change entity of document', p_Kind);
    end if;
    if v_Entered and p_New ->> 'trdate' is distinct from p_Old ->> 'trdate' then
        perform RequireRight('change date of document', p_Kind);
    end if;
    if p_Operation = 'UPDATE' and (v_NewEntity or p_New ->> 'trtype' is distinct from p_Old ->> 'trtype')
       and HasLines(p_DocumentKind, p_Old ->> 'siteid', (p_Old ->> 'sys')::integer) then
        perform Refuse(case when v_NewEntity then 'EntityHasLines'::Reason else 'HasLines' end, p_Old ->> 'trno');
    end if;

    if p_Operation = 'INSERT' or (p_New ->> 'trdate', p_New ->> 'periodid')
                                 is distinct from (p_Old ->> 'trdate', p_Old ->> 'periodid') then
        select * into v_Period from QZPeriod where PeriodID = (p_New ->> 'periodid')::integer;
        if (p_New ->> 'trdate')::date not between v_Period.StartDate and v_Period.EndDate then
            perform Refuse('DateOutsidePeriod', to_char(v_Period.StartDate, 'DD-MM-YYYY'),
                           to_char(v_Period.EndDate, 'DD-MM-YYYY'));
        end if;
    end if;

    -- An inspection's orders are those of its lines' receipts.
    if p_DocumentKind = 'MFH' or p_DocumentKind = 'IN' and (p_New ->> 'mf')::integer = 1 then
        if v_NewEntity or p_New ->> 'orderno' is distinct from p_Old ->> 'orderno' then
            select * into v_Order from MF_OrderHdr where TrNo = p_New ->> 'orderno';
            if v_Order.EntityID <> p_New ->> 'entityid' then
                perform Refuse('NotOrdersEntity', v_Order.TrNo, v_Order.EntityID);
            end if;
        end if;
    end if;
end
$$;

-- What the document guard asks of a login's own write, after its rights: p_Kind as the rights map names it, p_Part
-- header, line or lot.
create function DBA.RequireDocumentKept(p_Table regclass, p_Kind text, p_Part text, p_Operation text, p_Old jsonb,
                                        p_New jsonb) returns void
language plpgsql stable security definer set search_path from current as $$
declare
    v_Row constant jsonb := coalesce(p_Old, p_New);
    v_DocumentKind constant text := case p_Kind when 'Hours' then 'MFH' when 'MachineUsage' then 'MFM' else 'IN' end;
    -- The column in which a line names the order whose work it is: an inspection's, a machine-usage line's.
    v_OrderColumn constant text := case p_Kind when 'MachineUsage' then 'orderno' else 'rotno' end;
    v_Header jsonb;
    v_Order MF_OrderHdr;
begin
    if p_Part = 'header' then
        perform RequireHeaderKept(p_Kind, v_DocumentKind, p_Operation, p_Old, p_New);
        perform RequireStateAllows(p_Table, v_DocumentKind, v_Row, p_Operation, p_Old, p_New);
        return;
    end if;
    v_Header := HeaderRow(v_DocumentKind, v_Row ->> 'siteid', (v_Row ->> 'sys')::integer);
    perform RequireStateAllows(p_Table, v_DocumentKind, v_Header, p_Operation, p_Old, p_New);
    -- An inspection's line names the order whose goods it takes, a machine-usage line the order it worked on: one of
    -- the document's entity, so that the order's work in process stays in one entity's books.
    if p_Part = 'line' and p_New ->> v_OrderColumn is not null
       and p_New ->> v_OrderColumn is distinct from p_Old ->> v_OrderColumn then
        select * into v_Order from MF_OrderHdr where TrNo = p_New ->> v_OrderColumn;
        if v_Order.EntityID <> v_Header ->> 'entityid' then
            perform Refuse('NotOrdersEntity', v_Order.TrNo, v_Order.EntityID);
        end if;
    end if;
end
$$;
