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
    -- Until the caller commits: a document that takes it is being completed, not renumbered.
    perform set_config('korva.given_number', v_TrNo, true);
    return v_TrNo;
end
$$;

-- The next number of an inventory type in a period.
create function DBA.INGetNewTrNo(p_TrType text, p_PeriodID integer) returns text
language plpgsql security definer set search_path from current as $$
begin
    if not exists (select from QZTRTYPE where TrType = p_TrType) then
        perform Refuse('NoSuchType', p_TrType);
    end if;
    return NextNumber('{IN}', p_TrType, p_PeriodID);
end
$$;

-- The next number of a manufacturing type in a period.
create function DBA.GetNewMFNo(p_TrType text, p_PeriodID integer) returns text
language plpgsql security definer set search_path from current as $$
begin
    if not exists (select from MF_TrType where TrType = p_TrType) then
        perform Refuse('NoSuchType', p_TrType);
    end if;
    return NextNumber('{MFR,MFO,MFH,MFM,INI}', p_TrType, p_PeriodID);
end
$$;
