-- Logins may call the routines that run with the owner's rights. All others are building blocks that trust their
-- callers to have locked and checked.

revoke execute on all functions in schema DBA from public;

select format('grant execute on function %s to %I', oid::regprocedure, :'login_group')
from pg_proc
where pronamespace = 'DBA'::regnamespace and prosecdef and prorettype <> 'trigger'::regtype \gexec

-- Stock moves and held documents are locked by advisory locks, which only the routines take, as the owner. A login that
-- took them itself would hold up every stock move, pass for the holder of a document, or fill the lock table that
-- the whole server shares; so nobody but the owner may take them, nor make large objects, which no window needs. Only
-- a superuser can say so: where another role installs the plant, a superuser does it afterwards, as docs/database.md
-- says under "Setting up a shared server".
select format('revoke execute on function %s from public', p.oid::regprocedure)
from pg_proc p
where p.pronamespace = 'pg_catalog'::regnamespace
  and (p.proname ~ '^pg_(try_)?advisory_' or p.proname in ('lo_create', 'lo_creat', 'lo_from_bytea', 'lo_import'))
  and (select rolsuper from pg_roles where rolname = current_user) \gexec

-- Nor may a login's sorts and hashes fill the disk that the whole server shares: 4 GB of temporary files a session,
-- ample for a month's sorting. Only a superuser may bound it, for every role of the database.
select format('alter database %I set temp_file_limit = %L', current_database(), '4GB')
where (select rolsuper from pg_roles where rolname = current_user) \gexec
