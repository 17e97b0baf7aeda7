-- Run by "scripts/db check" on a fresh demo plant. Prints a line for each finding and nothing when all is well.

set search_path = DBA, public;
create extension plpgsql_check with schema public;

-- A trigger function is checked against every table that fires it. A parameter is left unnamed when callers pass it and
-- the routine has no need of it.
select distinct format('%s, line %s: %s: %s', p.proname, f.lineno, f.level, f.message)
from pg_proc p
left join pg_trigger t on t.tgfoid = p.oid
cross join plpgsql_check_function_tb(p.oid, coalesce(t.tgrelid, 0), fatal_errors => false,
                                     oldtable => t.tgoldtable, newtable => t.tgnewtable) f
where p.pronamespace in ('DBA'::regnamespace, 'korva_roles'::regnamespace)
  and p.prolang = (select oid from pg_language where lanname = 'plpgsql')
  and f.message not like 'unused parameter "$%';

select format('%s runs with the owner''s rights but has no fixed search_path', proname)
from pg_proc
where pronamespace in ('DBA'::regnamespace, 'korva_roles'::regnamespace) and prosecdef
  and coalesce(proconfig::text, '') not like '%search_path=%';

select format('table %s has no comment', relname)
from pg_class
where relnamespace = 'DBA'::regnamespace and relkind = 'r' and obj_description(oid, 'pg_class') is null;

select format('not so that %s: %s', Invariant, Offender) from CheckInvariants();
