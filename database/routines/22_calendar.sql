-- Working time.

-- The calendar that a work centre follows: its own, or else the plant's.
create function DBA.CalendarOf(p_WCID text) returns text
language sql stable
return coalesce((select WCID from DBA.MF_Calendar where WCID = p_WCID limit 1), '');

-- When work of so many minutes is finished, as "yyyy-mm-dd hh:mm:ss". "Failed" when it starts outside working time,
-- where an interval's end still counts as inside, or when the calendar runs out first.
create function DBA.MF_GetFinishDateHA(p_Start text, p_Minutes numeric, p_WCID text) returns text
language plpgsql stable security definer set search_path from current as $$
declare
    v_Calendar constant text := CalendarOf(p_WCID);
    v_Left interval := make_interval(secs => round(p_Minutes * 60));
    v_Now timestamp;
    v_Shift record;
begin
    if p_Minutes < 0 then
        perform Refuse('NegativeQuantity');
    end if;
    -- Forms ask while the start is still incomplete.
    if coalesce(p_Start, '') !~ '^\d{4}-\d\d-\d\d' then
        return 'Failed';
    end if;
    v_Now := p_Start::timestamp;
    if not exists (select from MF_Calendar where WCID = v_Calendar and v_Now between StartAt and EndAt) then
        return 'Failed';
    end if;

    for v_Shift in select StartAt, EndAt from MF_Calendar where WCID = v_Calendar and EndAt >= v_Now order by StartAt
    loop
        v_Now := greatest(v_Now, v_Shift.StartAt);
        if v_Now + v_Left <= v_Shift.EndAt then
            return to_char(v_Now + v_Left, 'YYYY-MM-DD HH24:MI:SS');
        elsif v_Now < v_Shift.EndAt then
            v_Left := v_Left - (v_Shift.EndAt - v_Now);
            v_Now := v_Shift.EndAt;
        end if;
    end loop;
    return 'Failed';
end
$$;

-- The working minutes between two moments, to the nearest whole one, on the calendar of an order's operation.
-- Negative whenever the moments are reversed, even if no working time lies between them.
create function DBA.MF_GetProdTimeMU(p_OrderNo text, p_OperNo integer, p_From timestamp, p_To timestamp) returns integer
language plpgsql stable security definer set search_path from current as $$
declare
    v_Calendar constant text := CalendarOf((select p.WCID from MF_OrderHdr o join MF_OrderDtl p using (SiteID, Sys)
                                            where o.TrNo = p_OrderNo and p.OperNo = p_OperNo));
    v_Span constant tsrange := tsrange(least(p_From, p_To), greatest(p_From, p_To));
    v_Minutes integer;
begin
    select coalesce(round(extract(epoch from sum(upper(w) - lower(w))) / 60), 0)::integer into v_Minutes
    from unnest((select range_agg(tsrange(StartAt, EndAt) * v_Span) from MF_Calendar
                 where WCID = v_Calendar and EndAt > lower(v_Span) and StartAt < upper(v_Span))) w;
    return case when p_To < p_From then -greatest(v_Minutes, 1) else v_Minutes end;
end
$$;

-- Starts a new machine-usage line where the latest of the document's other lines finishes, or else now. Only on a
-- document whose lines may still change.
create function DBA.MF_InsStartTimeMCH(p_SiteID text, p_Sys integer, p_LineNo integer) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Start timestamp;
begin
    perform RequireRight('MF_InsStartTimeMCH');
    perform RequireChangeable(LockDocument('MFM', p_SiteID, p_Sys), '{}');
    select coalesce(max(Finish_MCH_DATE + coalesce(Finish_MCH_TIME, '00:00')), date_trunc('minute', localtimestamp))
    into v_Start from MF_MCHTransDtl where (SiteID, Sys) = (p_SiteID, p_Sys) and LineNo <> p_LineNo;
    update MF_MCHTransDtl set Start_MCH_DATE = v_Start::date, Start_MCH_TIME = v_Start::time
    where (SiteID, Sys, LineNo) = (p_SiteID, p_Sys, p_LineNo);
    if not found then
        perform Refuse('NoSuchLine');
    end if;
end
$$;
