-- Logins may call the routines that run with the owner's rights. All others are building blocks that trust their
-- callers to have locked and checked.

revoke execute on all functions in schema DBA from public;

select format('grant execute on function %s to %I', oid::regprocedure, :'login_group')
from pg_proc
where pronamespace = 'DBA'::regnamespace and prosecdef and prorettype <> 'trigger'::regtype \gexec
