-- Approve All: the login's rows that the workbench lists under the same ranges and locator.

-- Whether a text begins with what was typed into a list's locator, in any letter case; only % is a wildcard. Every
-- list narrows by it, so it is left for the planner to inline: the capitals' indexes then find the beginning.
create function DBA.BeginsAsTyped(p_Text text, p_Typed text) returns boolean
language sql immutable
return upper(p_Text) like upper(replace(replace(p_Typed, '\', '\\'), '_', '\_')) || '%';
grant execute on function DBA.BeginsAsTyped(text, text) to :"login_group";

-- Whether a list sorted by its date (column 1), number (2) or reference (3) shows the document under the locator.
create function DBA.Located(p_Document DBA.AnyDocument, p_Date date, p_Pattern text, p_SortColumn integer)
returns boolean
language sql immutable
return case
    when coalesce(p_Pattern, '') = '' then true
    when p_SortColumn = 1 then p_Document.TrDate = p_Date
    else DBA.BeginsAsTyped(case p_SortColumn when 2 then p_Document.TrNo else p_Document.TrManualRef end, p_Pattern)
end;

-- What Approve All did with a document that it took up: the refusal is empty when it approved it, and otherwise says
-- why the document stays open.
create type DBA.ApprovalTaken as (SiteID text, Sys integer, TrNo text, Refusal text);

-- Approves, dated today, such documents of a kind in the order of their keys: all of them, or a stretch of those after
-- a key, so that a caller can commit each stretch on its own and hold no lock for long. A stretch ends after so many
-- documents or after a second, whichever comes first; it has ended with the last document that it returns, and an empty
-- one finds no more. One that Approve would refuse, or that another user is working on, stays open and the rest go on.
-- The marks are 0 but for inventory documents; sheets have no site or entity.
create function DBA.ApproveAll(p_Kind text, p_Site1 text, p_Site2 text, p_Entity1 text, p_Entity2 text,
                               p_Period1 integer, p_Period2 integer, p_Login text, p_Date date, p_Pattern text,
                               p_SortColumn integer, p_TransCode integer, p_MfRet integer,
                               p_AfterSiteID text, p_AfterSys integer, p_Count integer)
returns setof DBA.ApprovalTaken
language plpgsql set plan_cache_mode = force_custom_plan as $$
declare
    v_Start constant timestamptz := clock_timestamp();
    v_Listed AnyDocument[];
    v_Document AnyDocument;
    v_Refusal text;
begin
    perform RequireRight(case p_Kind when 'IN' then 'MF_IN_ApproveAll' when 'MFR' then 'MF_PR_ApproveAll'
                         when 'MFO' then 'MF_PO_ApproveAll' when 'MFH' then 'MF_HA_ApproveAll'
                         when 'MFM' then 'MF_MCH_ApproveAll' when 'INI' then 'MF_INIIS_ApproveAll' end);
    -- Only the login at work approves, even the owner: the rows name who approved.
    if p_Login <> CurrentLogin() then
        perform Refuse('NotOwnRow', p_Login);
    end if;
    v_Listed := array(
        select d from AnyDocument d join AnyApproval a using (Kind, SiteID, Sys)
        where d.Kind = p_Kind and d.Offered and (d.TransCode, d.MfRet) = (p_TransCode, p_MfRet)
          and d.Approved = 0 and d.Void_ = 0 and a.ApproverID = p_Login and a.Approved = 0 and a.Due = 1
          and (p_Kind = 'INI' or d.SiteID between p_Site1 and p_Site2 and d.EntityID between p_Entity1 and p_Entity2)
          and d.PeriodID between p_Period1 and p_Period2 and Located(d, p_Date, p_Pattern, p_SortColumn)
          and (p_AfterSiteID is null or (d.SiteID, d.Sys) > (p_AfterSiteID, p_AfterSys))
        order by d.SiteID, d.Sys
        limit p_Count);

    -- Approving these two kinds moves stock. Its locks are taken at once, since one by one they would be out of order.
    if p_Kind = 'MFM' then
        perform LockMachineWork(array(select (SiteID, Sys)::DocumentKey from unnest(v_Listed)), null);
    elsif p_Kind = 'INI' then
        perform LockStock(array(
            select m from unnest(v_Listed) d
            join INItemInspectSheet s on s.LaNo = d.TrNo
            join MF_TrType t on t.TrType = s.TrType and t.QCTransfer = 1
            cross join unnest(MovesOf(21, s.ItemID, s.LocationID, t.QCPassedLocationID, s.PeriodID, null, 0)) m));
    end if;

    foreach v_Document in array v_Listed loop
        begin
            perform LockParent(p_Kind, v_Document.SiteID, v_Document.Sys);
            v_Refusal := ApprovalRefusal(p_Kind, v_Document.SiteID, v_Document.Sys);
            if v_Refusal = '' then
                execute format('update %sApproval set Approved = 1 %s where %s and ApproverID = $3',
                               HeaderTable(p_Kind), case when p_Kind <> 'INI' then ', ApprovedDate = PlantDay()' end,
                               KeyCondition(p_Kind))
                    using v_Document.SiteID, v_Document.Sys, p_Login;
                if p_Kind = 'MFM' then
                    perform MF_MCHApproveImpact(v_Document.SiteID, v_Document.Sys, p_Login);
                end if;
            end if;
        exception when sqlstate 'KV000' or lock_not_available then
            v_Refusal := sqlerrm;
        end;
        return next (v_Document.SiteID, v_Document.Sys, v_Document.TrNo, v_Refusal)::ApprovalTaken;
        exit when p_Count is not null and clock_timestamp() - v_Start > interval '1 s';
    end loop;
end
$$;

-- Transfers (marks 20, 0), returns (20, 1), receipts (5, 0) or issues (6, 0).
create function DBA.MF_IN_ApproveAll(
    p_Site1 text, p_Site2 text, p_Entity1 text, p_Entity2 text, p_Period1 integer, p_Period2 integer, p_Login text,
    p_Date date, p_Pattern text, p_SortColumn integer, p_TransCode integer, p_MfRet integer,
    p_AfterSiteID text default null, p_AfterSys integer default null, p_Count integer default null)
returns setof DBA.ApprovalTaken
language sql security definer set search_path from current as $$
    select * from DBA.ApproveAll('IN', p_Site1, p_Site2, p_Entity1, p_Entity2, p_Period1, p_Period2, p_Login, p_Date,
                                 p_Pattern, p_SortColumn, p_TransCode, p_MfRet, p_AfterSiteID, p_AfterSys, p_Count)
$$;

-- Production requests.
create function DBA.MF_PR_ApproveAll(
    p_Site1 text, p_Site2 text, p_Entity1 text, p_Entity2 text, p_Period1 integer, p_Period2 integer, p_Login text,
    p_Date date, p_Pattern text, p_SortColumn integer,
    p_AfterSiteID text default null, p_AfterSys integer default null, p_Count integer default null)
returns setof DBA.ApprovalTaken
language sql security definer set search_path from current as $$
    select * from DBA.ApproveAll('MFR', p_Site1, p_Site2, p_Entity1, p_Entity2, p_Period1, p_Period2, p_Login, p_Date,
                                 p_Pattern, p_SortColumn, 0, 0, p_AfterSiteID, p_AfterSys, p_Count)
$$;

-- Production orders.
create function DBA.MF_PO_ApproveAll(
    p_Site1 text, p_Site2 text, p_Entity1 text, p_Entity2 text, p_Period1 integer, p_Period2 integer, p_Login text,
    p_Date date, p_Pattern text, p_SortColumn integer,
    p_AfterSiteID text default null, p_AfterSys integer default null, p_Count integer default null)
returns setof DBA.ApprovalTaken
language sql security definer set search_path from current as $$
    select * from DBA.ApproveAll('MFO', p_Site1, p_Site2, p_Entity1, p_Entity2, p_Period1, p_Period2, p_Login, p_Date,
                                 p_Pattern, p_SortColumn, 0, 0, p_AfterSiteID, p_AfterSys, p_Count)
$$;

-- Hours documents.
create function DBA.MF_HA_ApproveAll(
    p_Site1 text, p_Site2 text, p_Entity1 text, p_Entity2 text, p_Period1 integer, p_Period2 integer, p_Login text,
    p_Date date, p_Pattern text, p_SortColumn integer,
    p_AfterSiteID text default null, p_AfterSys integer default null, p_Count integer default null)
returns setof DBA.ApprovalTaken
language sql security definer set search_path from current as $$
    select * from DBA.ApproveAll('MFH', p_Site1, p_Site2, p_Entity1, p_Entity2, p_Period1, p_Period2, p_Login, p_Date,
                                 p_Pattern, p_SortColumn, 0, 0, p_AfterSiteID, p_AfterSys, p_Count)
$$;

-- Machine usage, each document with its follow-up.
create function DBA.MF_MCH_ApproveAll(
    p_Site1 text, p_Site2 text, p_Entity1 text, p_Entity2 text, p_Period1 integer, p_Period2 integer, p_Login text,
    p_Date date, p_Pattern text, p_SortColumn integer,
    p_AfterSiteID text default null, p_AfterSys integer default null, p_Count integer default null)
returns setof DBA.ApprovalTaken
language sql security definer set search_path from current as $$
    select * from DBA.ApproveAll('MFM', p_Site1, p_Site2, p_Entity1, p_Entity2, p_Period1, p_Period2, p_Login, p_Date,
                                 p_Pattern, p_SortColumn, 0, 0, p_AfterSiteID, p_AfterSys, p_Count)
$$;

-- Inspection sheets.
create function DBA.MF_INIIS_ApproveAll(
    p_Period1 integer, p_Period2 integer, p_Login text, p_Date date, p_Pattern text, p_SortColumn integer,
    p_AfterSiteID text default null, p_AfterSys integer default null, p_Count integer default null)
returns setof DBA.ApprovalTaken
language sql security definer set search_path from current as $$
    select * from DBA.ApproveAll('INI', null, null, null, null, p_Period1, p_Period2, p_Login, p_Date, p_Pattern,
                                 p_SortColumn, 0, 0, p_AfterSiteID, p_AfterSys, p_Count)
$$;
