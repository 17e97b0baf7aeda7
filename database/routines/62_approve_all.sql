-- Approve All: the login's rows that the workbench lists under the same ranges and locator.

-- Whether a text begins with what was typed into a list's locator, in any letter case; only % is a wildcard. Every
-- list narrows by it, so it is left for the planner to inline: the capitals' indexes then find the beginning, and
-- those of three-letter pieces a text typed after a %. Typed after a % with no three letters together, the text has no
-- piece to look up, and the index of pieces would be read whole: the capitals are then compared in a form that no
-- index holds, so that the list is read in its order until a page is full.
create function DBA.BeginsAsTyped(p_Text text, p_Typed text) returns boolean
language sql immutable
return case when p_Typed like '\%%' and p_Typed !~ '[[:alnum:]]{3}'
            then (upper(p_Text) || '') like upper(replace(replace(p_Typed, '\', '\\'), '_', '\_')) || '%'
            else upper(p_Text) like upper(replace(replace(p_Typed, '\', '\\'), '_', '\_')) || '%' end;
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
-- documents, or before one that would take it past 40 ms from its first as the slowest of them took, so that a clerk
-- who wants what it holds waits no longer than that, or than one document; it has ended with the last document that
-- it returns, and an empty one finds no more. One that Approve would refuse stays open and the rest go on. The marks are 0 but for inventory documents;
-- sheets have no site or entity.
--
-- Each document is taken up on its own, with all that approving it locks. One that another user holds when its turn
-- comes is left open at once, with the words for a record in use, and named; one that another user takes up after
-- its turn waits for the stretch to end and then finds it approved. Only the first document that a stretch takes may
-- wait for what it needs, since the stretch holds nothing yet: the next ones come after it, out of the order of locks,
-- and so give way within moments, and the stretch ends before the one that would wait and begins the next with it.
create function DBA.ApproveAll(p_Kind text, p_Site1 text, p_Site2 text, p_Entity1 text, p_Entity2 text,
                               p_Period1 integer, p_Period2 integer, p_Login text, p_Date date, p_Pattern text,
                               p_SortColumn integer, p_TransCode integer, p_MfRet integer,
                               p_AfterSiteID text, p_AfterSys integer, p_Count integer)
returns setof DBA.ApprovalTaken
language plpgsql set plan_cache_mode = force_custom_plan as $$
declare
    v_Patience constant text := current_setting('lock_timeout');
    -- When the stretch took up the first document whose locks it keeps, when the one at hand, and the longest one took.
    v_Began timestamptz;
    v_Taken timestamptz;
    v_Slowest interval := interval '0 s';
    v_Kept boolean;
    v_Listed AnyDocument[];
    v_Document AnyDocument;
    v_Locked integer;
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

    foreach v_Document in array v_Listed loop
        v_Kept := false;
        begin
            if v_Began is not null then
                perform set_config('lock_timeout', '10ms', true);
            end if;
            v_Taken := clock_timestamp();
            execute format('select 1 from %s where %s for no key update skip locked',
                           HeaderTable(p_Kind), KeyCondition(p_Kind))
                into v_Locked using v_Document.SiteID, v_Document.Sys;
            v_Refusal := case when v_Locked is null then HeldWords()
                              else ApprovalRefusal(p_Kind, v_Document.SiteID, v_Document.Sys) end;
            if v_Refusal = '' then
                execute format('update %sApproval set Approved = 1 %s where %s and ApproverID = $3',
                               HeaderTable(p_Kind), case when p_Kind <> 'INI' then ', ApprovedDate = PlantDay()' end,
                               KeyCondition(p_Kind))
                    using v_Document.SiteID, v_Document.Sys, p_Login;
                if p_Kind = 'MFM' then
                    perform MF_MCHApproveImpact(v_Document.SiteID, v_Document.Sys, p_Login);
                end if;
            end if;
            perform set_config('lock_timeout', v_Patience, true);
            v_Kept := v_Locked is not null;
        exception
            when sqlstate 'KV000' then
                v_Refusal := sqlerrm;
            when lock_not_available then
                -- What the stretch took up before keeps its locks, so it ends here and the next one begins with this
                -- document. Taken all at once, the documents have no next stretch, and this one is left open.
                exit when v_Began is not null and p_Count is not null;
                v_Refusal := HeldWords();
        end;
        if v_Kept then
            v_Began := coalesce(v_Began, v_Taken);
            v_Slowest := greatest(v_Slowest, clock_timestamp() - v_Taken);
        end if;
        return next (v_Document.SiteID, v_Document.Sys, v_Document.TrNo, v_Refusal)::ApprovalTaken;
        exit when p_Count is not null and clock_timestamp() - v_Began + v_Slowest > interval '40 ms';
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
