-- A million documents cannot go through the routines in minutes. So a few model documents do, and their rows are then
-- copied in bulk, each copy under its own keys, numbers, date and machine.

-- Whatever is entered between StartModel and CopyModel is the model. Its keys, of every kind, lie from 10,000 to
-- 10,099, and each copy takes the next hundred.
create function pg_temp.SetKeys(p_Next integer) returns void
language sql as $$
    select setval(Keys, p_Next, false)
    from unnest(array['DocumentSys', pg_get_serial_sequence('MF_OrderDtl', 'sys2'),
                      pg_get_serial_sequence('MF_OrderDtlMat', 'pksys'),
                      pg_get_serial_sequence('GLTRHDR', 'journalid')]) Keys
$$;

-- The counters as they stood, so that the model's numbers can be counted.
create function pg_temp.StartModel() returns void
language plpgsql as $$
begin
    create temporary table CountersBefore as select * from QZCounter;
    perform pg_temp.SetKeys(10000);
end
$$;

-- What a column of the model's row m holds in copy c. Every number in the model is two letters, the month, six digits
-- and perhaps a suffix; the other codes in those columns are shorter.
create function pg_temp.Copied(p_Column name, p_Type regtype) returns text
language sql
return format(case
    when p_Column in ('sys', 'sys2', 'pksys', 'journalid', 'numeric1', 'invdiscamt')
        then 'case when m.%1$s >= 10000 then m.%1$s + c.KeyStep else m.%1$s end'
    when p_Column in ('trno', 'orderno', 'rotno', 'trnorcp', 'trnohrac', 'trmanualref', 'trmanualref2', 'taxinvoiceno',
                      'lotid', 'firstlotid', 'requestno', 'prefix', 'norolljadi')
        then $$case when length(m.%1$s) < 12 then m.%1$s
                    else left(m.%1$s, 2) || c.Month
                         || lpad((substr(m.%1$s, 7, 6)::integer + c.NumberStep)::text, 6, '0')
                         || substr(m.%1$s, 13) end$$
    when p_Column in ('periodid', 'mcid') then 'c.%s'
    when p_Type = 'date'::regtype then 'm.%s + c.DayStep'
    else 'm.%s'
end, p_Column);

-- Plans so many copies, evenly over the days, and returns the statements that make them: one for each table, the
-- longest first. They can run side by side, and must run with triggers off. Each copy takes as many numbers of a
-- type as the model took of the type it took most of, so that a month holds as many copies as its six digits allow.
create function pg_temp.CopyModel(p_Copies integer, p_First date, p_Last date) returns setof text
language plpgsql as $$
declare
    v_Numbers constant integer := (select max(c.LastNo - coalesce(b.LastNo, 0))
                                   from QZCounter c left join CountersBefore b using (Prefix));
    v_Highest integer;
begin
    create table public.Copies as
    select 100 * n KeyStep, TrDate - current_date DayStep, PeriodID, to_char(TrDate, 'YYMM') as Month,
           v_Numbers * row_number() over (partition by PeriodID order by n) NumberStep,
           'M' || row_number() over (partition by TrDate order by n) McID
    from generate_series(1, p_Copies) n
    cross join lateral (values (p_First + (n - 1) * (p_Last - p_First + 1) / p_Copies)) d (TrDate)
    join QZPeriod on TrDate between StartDate and EndDate
    order by n;
    analyze Copies;
    v_Highest := (select max(LastNo) from QZCounter) + (select max(NumberStep) from Copies);
    if v_Highest > 999999 then
        raise exception 'A month holds 999999 numbers of a type, and these copies would need %', v_Highest;
    end if;

    insert into MF_Machine
    select c.McID, 'Bag machine ' || c.McID, WCID, CapDay, CapWeek, HourlyRate
    from (select distinct McID from Copies) c, MF_Machine m where m.McID = 'BAG1';
    update QZCounter
    set LastNo = LastNo + (select coalesce(max(NumberStep), 0) from Copies where Month = right(Prefix, 4));
    perform pg_temp.SetKeys(10100 + 100 * p_Copies);

    return query
    select format('with m as materialized (select * from %1$s where %2$s)
                   insert into %1$s overriding system value select %3$s from Copies c, m order by c.KeyStep',
                  t.Name, k.InModel, string_agg(pg_temp.Copied(attname, atttypid), ', ' order by attnum))
    from (values ('sys between 10000 and 10099',
                  '{INTransHdr, INTransHdrFigures, INTransDtl, INTransHdrApproval, GLTRHDR, INTransLot, MF_MCHTransHdr, MF_MCHTransDtl,
                    MF_MCHTransHdrApproval, MF_HATransHdr, MF_HATransHdrFigures, MF_HATransDtl, MF_HATransHdrApproval, MF_LabelHdr,
                    MF_OrderHdr, MF_OrderDtl, MF_OrderHdrApproval, MF_PRTransHdr, MF_PRTransDtl,
                    MF_PRTransHdrApproval}'::regclass[]),
                 ('journalid between 10000 and 10099', '{GLTRDTL}'),
                 ('sys2 between 10000 and 10099', '{MF_OrderDtlMch, MF_OrderDtlMat}'),
                 ('length(LotID) = 12', '{INLotMaster}'),
                 ('length(LotID) = 12 and PeriodID = 2', '{INLotBalance}')) k (InModel, Tables)
    cross join unnest(Tables) with ordinality t (Name, Place)
    join pg_attribute on attrelid = t.Name and attnum > 0
    group by t.Name, t.Place, k.InModel order by t.Place;
end
$$;
