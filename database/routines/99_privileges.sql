-- Logins may call the routines that run with the owner's rights. All others are building blocks that trust their
-- callers to have locked and checked.

revoke execute on all functions in schema DBA from public;

do $$
declare
    v_Routine regprocedure;
begin
    for v_Routine in
        select oid from pg_proc
        where pronamespace = 'DBA'::regnamespace and prosecdef and prorettype <> 'trigger'::regtype
    loop
        execute format('grant execute on function %s to korva_user', v_Routine);
    end loop;
end
$$;
