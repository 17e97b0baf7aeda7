-- Approval, for all six kinds of document.

-- The line of a set that governs a document of this total: that with the highest threshold not above it.
create function DBA.SetLine(p_ApprovalSetID text, p_Total numeric) returns integer
language sql stable
return (select PK from DBA.QZAPPROVALSETDTL where ApprovalSetID = p_ApprovalSetID and FromAmount <= p_Total
        order by FromAmount desc limit 1);

-- What a document's approvers are asked by: the set of its type as it stands and its value. An inventory document is
-- worth its lines, hours what they cost, and machine usage what its hours will cost.
create function DBA.ApprovalBasis(p_Kind text, p_SiteID text, p_Sys integer, out SetID text, out Total numeric)
language plpgsql stable as $$
begin
    if p_Kind = 'IN' then
        select t.ApprovalSetID, h.NetAmt into SetID, Total
        from INTransHdr h left join QZTRTYPE t using (TrType) where (h.SiteID, h.Sys) = (p_SiteID, p_Sys);
    elsif p_Kind = 'MFH' then
        select t.ApprovalSetID, (select coalesce(sum(Cost), 0) from MF_HATransDtl where (SiteID, Sys) = (p_SiteID, p_Sys))
        into SetID, Total
        from MF_HATransHdr h left join MF_TrType t using (TrType) where (h.SiteID, h.Sys) = (p_SiteID, p_Sys);
    elsif p_Kind = 'MFM' then
        select t.ApprovalSetID, (
            select coalesce(sum(CostOfTime(d.SetupTime + d.ProdTime + d.WaitTime, h.Labor, d.Type, h.McID,
                                           d.ActivityID)), 0)
            from MF_MCHTransDtl d where (d.SiteID, d.Sys) = (p_SiteID, p_Sys))
        into SetID, Total
        from MF_MCHTransHdr h left join MF_TrType t using (TrType) where (h.SiteID, h.Sys) = (p_SiteID, p_Sys);
    end if;
end
$$;

-- Gives a document the approvers of the set's line for the total, in place of its open rows. Does nothing once the
-- document has an approval or is void. No set, no rows.
create function DBA.CreateApprovalRows(p_Kind text, p_SiteID text, p_Sys integer, p_ApprovalSetID text, p_Total numeric)
returns void
language plpgsql as $$
declare
    v_Document constant AnyDocument := LockDocument(p_Kind, p_SiteID, p_Sys);
    v_PK constant integer := SetLine(p_ApprovalSetID, p_Total);
begin
    if FrozenBy(v_Document) is not null then
        return;
    end if;
    execute format('update %s set ApprovalPK = $3 where %s', HeaderTable(p_Kind), KeyCondition(p_Kind))
        using p_SiteID, p_Sys, v_PK;
    execute format('delete from %sApproval where %s', HeaderTable(p_Kind), KeyCondition(p_Kind)) using p_SiteID, p_Sys;
    execute format('insert into %sApproval (%s, ApproverNo, ApproverID, GroupNo)
                    select %s, ApproverNo, ApproverID, GroupNo from QZApprover where PK = $3 order by ApproverNo',
                   HeaderTable(p_Kind), case p_Kind when 'INI' then 'LaNo' else 'SiteID, Sys' end,
                   case p_Kind when 'INI' then '$1' else '$1, $2' end)
        using p_SiteID, p_Sys, v_PK;
end
$$;

-- The approval rows of a document of the windows' kinds IN, MFH or MFM, from its type's set and its value. A caller
-- cannot get an easier line by naming less than the document is worth.
create function DBA.DocumentApprovalRows(p_Kind text, p_SiteID text, p_Sys integer, p_Total numeric default 0)
returns void
language sql as $$
    select CreateApprovalRows(p_Kind, p_SiteID, p_Sys, b.SetID, greatest(p_Total, b.Total))
    from ApprovalBasis(p_Kind, p_SiteID, p_Sys) b
    where exists (select from AnyDocument where (Kind, SiteID, Sys) = (p_Kind, p_SiteID, p_Sys));
$$;

create function DBA.InventoryApprovalRows(p_SiteID text, p_Sys integer, p_Total numeric) returns void
language sql
return DBA.DocumentApprovalRows('IN', p_SiteID, p_Sys, p_Total);

create function DBA.HoursApprovalRows(p_SiteID text, p_Sys integer) returns void
language sql
return DBA.DocumentApprovalRows('MFH', p_SiteID, p_Sys);

create function DBA.MachineApprovalRows(p_SiteID text, p_Sys integer) returns void
language sql
return DBA.DocumentApprovalRows('MFM', p_SiteID, p_Sys);

-- Refuses to mark a row while the document's approvers are not those that its type and value ask: a login changed
-- its type, or its value reached a higher line of the set, after they were asked. OK on the form asks them again. A
-- line higher than the value needs, which a window may ask for, still does.
create function DBA.RequireApproversFit(p_Document DBA.AnyDocument) returns void
language plpgsql stable as $$
declare
    v_Basis record;
    v_Needed QZAPPROVALSETDTL;
    v_Asked QZAPPROVALSETDTL;
begin
    if p_Document.Kind not in ('IN', 'MFH', 'MFM') then
        return;
    end if;
    select * into v_Basis from ApprovalBasis(p_Document.Kind, p_Document.SiteID, p_Document.Sys);
    select * into v_Needed from QZAPPROVALSETDTL where PK = SetLine(v_Basis.SetID, v_Basis.Total);
    select * into v_Asked from QZAPPROVALSETDTL where PK = p_Document.ApprovalPK;
    if v_Asked.PK is distinct from v_Needed.PK
       and (v_Asked.ApprovalSetID is distinct from v_Needed.ApprovalSetID or v_Asked.FromAmount < v_Needed.FromAmount)
    then
        perform Refuse('ApproversOutdated', p_Document.TrNo);
    end if;
end
$$;

-- Before a login has a document's approvers asked anew: the document is locked, the login may enter or change it,
-- and nobody has approved it yet, since approvers once they have begun no longer change.
create function DBA.RequireMayAskApprovers(p_Action text, p_Kind text, p_SiteID text, p_Sys integer) returns void
language plpgsql as $$
declare
    v_Document constant AnyDocument := LockDocument(p_Kind, p_SiteID, p_Sys);
begin
    perform RequireRight(p_Action, case p_Kind when 'IN' then coalesce(InventoryKind(p_SiteID, p_Sys), '') else '' end);
    if v_Document.Approved = 1 or GetDetailApproved(p_SiteID, p_Sys, p_Kind) = 1 then
        perform Refuse('HasApproval', v_Document.TrNo);
    end if;
end
$$;

-- The windows' way to the approval rows. The type, like the value, is the stored header's: the third argument, the
-- type that the window shows, is not trusted.
create function DBA.INCreate_INTransHdr_Approval(p_SiteID text, p_Sys integer, text, p_Total numeric)
returns void
language sql security definer set search_path from current as $$
    select RequireMayAskApprovers('INCreate_INTransHdr_Approval', 'IN', p_SiteID, p_Sys);
    select InventoryApprovalRows(p_SiteID, p_Sys, p_Total);
$$;

create function DBA.MF_CreateHATransHdrApproval(p_SiteID text, p_Sys integer, text) returns void
language sql security definer set search_path from current as $$
    select RequireMayAskApprovers('MF_CreateHATransHdrApproval', 'MFH', p_SiteID, p_Sys);
    select HoursApprovalRows(p_SiteID, p_Sys);
$$;

create function DBA.MF_CreateMCHTransHdrApproval(p_SiteID text, p_Sys integer, text) returns void
language sql security definer set search_path from current as $$
    select RequireMayAskApprovers('MF_CreateMCHTransHdrApproval', 'MFM', p_SiteID, p_Sys);
    select MachineApprovalRows(p_SiteID, p_Sys);
$$;

-- The line of the approval set that governs a document, or 0.
create function DBA.GetPK_Approval(p_SiteID text, p_Sys integer, p_Kind text) returns integer
language sql stable security definer set search_path from current
return coalesce((DBA.DocumentOf(p_Kind, p_SiteID, p_Sys)).ApprovalPK, 0);

-- That line itself; all null when there is none.
create function DBA.RuleOf(p_Kind text, p_SiteID text, p_Sys integer) returns DBA.QZAPPROVALSETDTL
language plpgsql stable as $$
declare
    v_PK constant integer := (DocumentOf(p_Kind, p_SiteID, p_Sys)).ApprovalPK;
    v_Rule QZAPPROVALSETDTL;
begin
    select * into v_Rule from QZAPPROVALSETDTL where PK = v_PK;
    return v_Rule;
end
$$;

-- 1 when it is this approver's turn. In a sequential set that is after the number just below, if there is one, or in a
-- group set after one of every lower group.
create function DBA.QZ_AllowedToApprove(p_SiteID text, p_Sys integer, p_Kind text, p_ApproverNo integer,
                                        p_GroupNo integer) returns integer
language plpgsql stable cost 1000 security definer set search_path from current
set plan_cache_mode = force_generic_plan as $$
declare
    v_Rule constant QZAPPROVALSETDTL := RuleOf(p_Kind, p_SiteID, p_Sys);
begin
    if v_Rule.Sequential is distinct from 1 then
        return 1;
    end if;
    return (not exists (
        select from AnyApproval
        where (Kind, SiteID, Sys) = (p_Kind, p_SiteID, p_Sys)
          and case v_Rule.Group_ when 1 then GroupNo < p_GroupNo else ApproverNo = p_ApproverNo - 1 end
        group by GroupNo having max(Approved) = 0))::integer;
end
$$;

-- Each approval row keeps in Due whether its turn has come, as QZ_AllowedToApprove answers for it, so that the
-- workbench finds what waits for a login through an index instead of asking every pending row in turn. These
-- documents' rows are brought up to date; only those whose turn changed are written.
create function DBA.RenewTurns(p_Kind text, p_SiteIDs text[], p_Syss integer[]) returns void
language plpgsql as $$
begin
    -- The keys one by one first, so that the rows are found by the index rather than among all others.
    execute format('update %sApproval set Due = 1 - Due where %s and %s in (select * from unnest($1, $2))
                      and Due <> QZ_AllowedToApprove(%s, $3, ApproverNo, GroupNo)',
                   HeaderTable(p_Kind),
                   case p_Kind when 'INI' then 'LaNo = any ($1)' else 'SiteID = any ($1) and Sys = any ($2)' end,
                   case p_Kind when 'INI' then '(LaNo, 0)' else '(SiteID, Sys)' end,
                   case p_Kind when 'INI' then 'LaNo, 0' else 'SiteID, Sys' end)
        using p_SiteIDs, p_Syss, p_Kind;
end
$$;

-- After a statement on approval rows, the turns of the documents whose rows came, went or were marked. Writing Due
-- itself changes no turn, so it stops there.
create function DBA.RenewTurnsAfter() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Kind constant text := tg_argv[0];
    v_Key constant text := case v_Kind when 'INI' then 'LaNo::text SiteID, 0 Sys' else 'SiteID::text, Sys' end;
    v_SiteIDs text[];
    v_Syss integer[];
begin
    execute format('select array_agg(SiteID), array_agg(Sys) from (select distinct SiteID, Sys from (%s) c) k',
                   format(case tg_op
                              when 'UPDATE' then 'select %1$s, ApproverNo, Approved from Changed
                                                  except select %1$s, ApproverNo, Approved from Before'
                              else 'select %1$s from Changed' end,
                          v_Key))
        into v_SiteIDs, v_Syss;
    if v_SiteIDs is not null then
        perform RenewTurns(v_Kind, v_SiteIDs, v_Syss);
    end if;
    return null;
end
$$;

-- A set's line that becomes or stops being sequential, or by groups, changes the turns of the documents that it
-- governs and that still wait. Those done are brought up to date if they are ever opened again.
create function DBA.RenewTurnsOfRules() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Kind text;
    v_SiteIDs text[];
    v_Syss integer[];
begin
    foreach v_Kind in array array['IN', 'MFR', 'MFO', 'MFH', 'MFM', 'INI'] loop
        select array_agg(d.SiteID), array_agg(d.Sys) into v_SiteIDs, v_Syss
        from AnyDocument d
        where d.Kind = v_Kind and d.Approved = 0 and d.Void_ = 0
          and d.ApprovalPK in (select n.PK from Changed n join Before o using (PK)
                               where (n.Sequential, n.Group_) is distinct from (o.Sequential, o.Group_));
        if v_SiteIDs is not null then
            perform RenewTurns(v_Kind, v_SiteIDs, v_Syss);
        end if;
    end loop;
    return null;
end
$$;

create trigger RenewTurns after update on DBA.QZAPPROVALSETDTL referencing old table as Before new table as Changed
    for each statement execute function DBA.RenewTurnsOfRules();

-- 1 when a group may unapprove: in a sequential group set, only while no higher group has approved.
create function DBA.QZ_AllowedToUnApprove(p_SiteID text, p_Sys integer, p_Kind text, p_GroupNo integer) returns integer
language plpgsql stable security definer set search_path from current as $$
declare
    v_Rule constant QZAPPROVALSETDTL := RuleOf(p_Kind, p_SiteID, p_Sys);
begin
    return (not exists (select from AnyApproval
                        where (Kind, SiteID, Sys) = (p_Kind, p_SiteID, p_Sys) and Approved = 1 and GroupNo > p_GroupNo
                          and v_Rule.Sequential = 1 and v_Rule.Group_ = 1))::integer;
end
$$;

-- What the rows of each document amount to under its rule. A partial set never asks for more approvals than it has
-- approvers.
create view DBA.ApprovalOutcome as
select d.Kind, d.SiteID, d.Sys, d.TrNo, d.Approved,
       (a.Given > 0
        and (r.Group_ is distinct from 1 or a.GroupsGiven = a.Groups)
        and a.Given >= case when r.Partial = 1 then least(r.Minimal, a.Asked) when r.Group_ = 1 then 1 else a.Asked end
       )::integer Earned
from DBA.AnyDocument d
left join DBA.QZAPPROVALSETDTL r on r.PK = d.ApprovalPK
cross join lateral (select count(*) Asked, count(*) filter (where Approved = 1) Given, count(distinct GroupNo) Groups,
                           count(distinct GroupNo) filter (where Approved = 1) GroupsGiven
                    from DBA.AnyApproval where (Kind, SiteID, Sys) = (d.Kind, d.SiteID, d.Sys)) a;

-- Refuses unless the login at work may mark this row of a locked document now.
create function DBA.RequireMayApprove(p_Document DBA.AnyDocument, p_ApproverNo integer, p_GroupNo integer) returns void
language plpgsql stable as $$
begin
    perform Refuse(case
        when p_Document.Void_ = 1 then 'Void'::Reason
        when p_Document.Posted = 1 then 'Posted'
        when p_Document.TrNo like ':%' then 'Provisional'
        when IsOwner() then null
        when QZ_AllowedToApprove(p_Document.SiteID, p_Document.Sys, p_Document.Kind, p_ApproverNo, p_GroupNo) = 0
            then 'NotInTurn'
    end, p_Document.TrNo);
end
$$;

-- Refuses unless this row of a locked document may be cleared now. Closing an order and posting a receipt rely on
-- approvals, so their locks are taken too.
create function DBA.RequireMayUnapprove(p_Document DBA.AnyDocument, p_ApproverNo integer, p_GroupNo integer)
returns void
language plpgsql as $$
declare
    v_Rule constant QZAPPROVALSETDTL := RuleOf(p_Document.Kind, p_Document.SiteID, p_Document.Sys);
begin
    perform Refuse(case
        when p_Document.Posted = 1 then 'Posted'::Reason
        when IsOwner() then null
        when QZ_AllowedToUnApprove(p_Document.SiteID, p_Document.Sys, p_Document.Kind, p_GroupNo) = 0 then 'NotInTurn'
        when v_Rule.Sequential = 1 and v_Rule.Group_ = 0
             and exists (select from AnyApproval
                         where (Kind, SiteID, Sys) = (p_Document.Kind, p_Document.SiteID, p_Document.Sys)
                           and ApproverNo = p_ApproverNo + 1 and Approved = 1) then 'NotInTurn'
    end, p_Document.TrNo);

    if p_Document.Kind = 'MFM' then
        perform LockMadeDocuments(array[(p_Document.SiteID, p_Document.Sys)::DocumentKey], null);
        if exists (select from MF_MCHTransDtl l join INTransHdr r on r.TrNo = l.TrNoRcp
                   where (l.SiteID, l.Sys) = (p_Document.SiteID, p_Document.Sys) and r.Posted = 1) then
            perform Refuse('ReceiptPosted', p_Document.TrNo);
        end if;
    end if;
    perform LockRunningOrders(array(select * from OrdersOf(p_Document.Kind, p_Document.SiteID, p_Document.Sys)));
end
$$;

-- Before an approval row changes. It is its own login's to mark, and also a supervisor's to clear. The header's lock
-- makes approvers take turns, so the last of them sees all the others. A login's mark is dated by the database, the
-- plant's day on which it is made, and its date is not changed otherwise.
create function DBA.GuardApprovalRow() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Row constant jsonb := to_jsonb(old);
    v_Document constant AnyDocument := LockParent(tg_argv[0], coalesce(v_Row ->> 'siteid', v_Row ->> 'lano'),
                                                  coalesce((v_Row ->> 'sys')::integer, 0));
    v_Fault text;
begin
    if old.ApproverID <> CurrentLogin() and not IsOwner() and not (new.Approved = 0 and IsSupervisor()) then
        perform Refuse('NotOwnRow', old.ApproverID);
    end if;
    if old.ApproverID = CurrentLogin() and new.Approved <> old.Approved then
        perform RequireRight('approve', ApprovalKind(tg_argv[0], v_Document.SiteID, v_Document.Sys));
    end if;
    if not IsOwner() and tg_argv[0] in ('IN', 'MFH', 'MFM') then
        perform RequireStateAllows(tg_relid, tg_argv[0], HeaderRow(tg_argv[0], v_Document.SiteID, v_Document.Sys),
                                   tg_op, to_jsonb(old), to_jsonb(new));
    end if;
    if new.Approved > old.Approved then
        perform RequireMayApprove(v_Document, old.ApproverNo, old.GroupNo);
        -- A login's own mark is held to the rules of approval, and to approvers that still fit the document.
        if not IsOwner() then
            perform RequireApproversFit(v_Document);
            v_Fault := MarkFault(v_Document);
            if v_Fault <> '' then
                perform Refuse('NotApprovable', v_Document.TrNo, v_Fault);
            end if;
        end if;
    elsif new.Approved < old.Approved then
        perform RequireMayUnapprove(v_Document, old.ApproverNo, old.GroupNo);
    end if;
    if not IsOwner() and tg_argv[0] <> 'INI' then
        new := jsonb_populate_record(new, jsonb_build_object('approveddate',
            case when new.Approved = old.Approved then (to_jsonb(old) ->> 'approveddate')
                 when new.Approved = 1 then PlantDay()::text end));
    end if;
    return new;
end
$$;

-- After an approval row changes, the header's Approved follows.
create function DBA.FollowApprovalRow() returns trigger
language plpgsql security definer set search_path from current set plan_cache_mode = force_generic_plan as $$
declare
    v_Kind constant text := tg_argv[0];
    v_Row constant jsonb := to_jsonb(coalesce(new, old));
    v_Outcome ApprovalOutcome;
begin
    select * into v_Outcome from ApprovalOutcome
    where Kind = v_Kind and SiteID = coalesce(v_Row ->> 'siteid', v_Row ->> 'lano')
      and Sys = coalesce((v_Row ->> 'sys')::integer, 0);
    if v_Outcome.Earned <> v_Outcome.Approved then
        execute format('update %s set Approved = $3 where %s', HeaderTable(v_Kind), KeyCondition(v_Kind))
            using v_Outcome.SiteID, v_Outcome.Sys, v_Outcome.Earned;
    end if;
    return null;
end
$$;

do $$
declare
    v_Kind text;
begin
    foreach v_Kind in array array['IN', 'MFR', 'MFO', 'MFH', 'MFM', 'INI'] loop
        execute format('
            create trigger Guard before update of %3$s on %1$sApproval
                for each row execute function GuardApprovalRow(%2$L);
            create trigger Follow after insert or update of Approved or delete on %1$sApproval
                for each row execute function FollowApprovalRow(%2$L);
            create trigger RenewTurnsOfNew after insert on %1$sApproval referencing new table as Changed
                for each statement execute function RenewTurnsAfter(%2$L);
            create trigger RenewTurnsOfMarked after update on %1$sApproval
                referencing old table as Before new table as Changed
                for each statement execute function RenewTurnsAfter(%2$L);
            create trigger RenewTurnsOfGone after delete on %1$sApproval referencing old table as Changed
                for each statement execute function RenewTurnsAfter(%2$L)',
            DBA.HeaderTable(v_Kind), v_Kind,
            -- Only what a login may write is guarded: the turns are the database's own.
            case v_Kind when 'INI' then 'Approved' else 'Approved, ApprovedDate' end);
    end loop;
end
$$;
