-- What only a superuser may do for a plant, once, in the plant's new database before its owner installs or restores it
-- there, and again after a restore. The install does it itself where a superuser installs the plant.
--
-- Plants that share a server stay apart only if no plant's owner may change a role of the server, which a role that may
-- create roles can do to every role but a superuser. So the owner may not: it holds its own group of logins, with the
-- right to grant it, and the logins are made by korva_roles, a role nobody signs in as, through one routine that can do
-- nothing but make a new login of this plant's group.

select current_database() || '_user' login_group, current_database() || '_user_writer' writer_group,
       pg_get_userbyid(datdba) plant_owner
from pg_database where datname = current_database() \gset

select 'create role korva_roles nologin createrole' where to_regrole('korva_roles') is null \gexec
select format('create role %I nologin', :'login_group') where to_regrole(:'login_group') is null \gexec
select format('create role %I nologin', :'writer_group') where to_regrole(:'writer_group') is null \gexec
-- The owner gives its group to the plant's logins itself only when a restored copy takes a group of its own.
select format('grant %I to %I with admin option', :'login_group', :'plant_owner')
where not (select rolsuper from pg_roles where rolname = :'plant_owner') \gexec

-- Neither the owner nor anybody else but a superuser may change or drop what korva_roles does here.
create schema if not exists korva_roles;
alter schema korva_roles owner to current_user;
revoke all on schema korva_roles from public;
grant usage on schema korva_roles to :"plant_owner";

-- Makes the role of a new login of this plant, a member of this plant's group alone. A login works from a few
-- workstations at most, and so keeps some of the server's connections for everybody else. Its sessions give up waiting
-- for a lock after 5 s, end a statement that runs for half an hour, ample for the month-end routines
-- that take minutes, and end a transaction left idle for 4 hours: a receipt stays open through a clerk's breaks, but
-- not overnight, where it would keep the owner's changes waiting. The login may lift these itself. It trusts nothing
-- that the owner may change: not the plant's tables or routines, not the search path, and not the database's name
-- alone, since the owner may rename the database after another plant's group; the group is the one that a superuser
-- gave the owner.
create or replace function korva_roles.MakeLogin(p_Login text) returns void
language plpgsql security definer set search_path = pg_catalog, pg_temp as $$
declare
    v_Group constant text := current_database() || '_user';
begin
    if coalesce(p_Login, '') !~ '^[A-Z][A-Z0-9_]{0,11}$' then
        raise exception 'A login is 1 to 12 capital letters, digits and underscores, beginning with a letter: %',
            p_Login using errcode = 'invalid_parameter_value';
    end if;
    if to_regrole(quote_ident(p_Login)) is not null then
        raise exception 'The server has a role % already.', p_Login using errcode = 'duplicate_object';
    end if;
    if not exists (select from pg_database d join pg_roles o on o.oid = d.datdba
                   where d.datname = current_database()
                     and (o.rolsuper or exists (select from pg_auth_members m
                                                where m.roleid = to_regrole(quote_ident(v_Group))
                                                  and m.member = o.oid and m.admin_option))) then
        raise exception 'Role % is not the group of this plant''s logins.', v_Group
            using errcode = 'insufficient_privilege';
    end if;
    execute format('create role %I login connection limit 20', p_Login);
    execute format('alter role %I set lock_timeout = %L', p_Login, '5s');
    execute format('alter role %I set statement_timeout = %L', p_Login, '30min');
    execute format('alter role %I set idle_in_transaction_session_timeout = %L', p_Login, '4h');
    execute format('grant %I to %I', v_Group, p_Login);
end
$$;

-- Sets the password of a login of this plant: a role that MakeLogin made here, which belongs to this plant's group and
-- to no other role, so that an owner who gives its own group to another plant's login or owner cannot take it over. A
-- password that is already a SCRAM verifier, as a careful owner prepares it, is stored as it is.
create or replace function korva_roles.SetPassword(p_Login text, p_Password text) returns void
language plpgsql security definer set search_path = pg_catalog, pg_temp as $$
declare
    v_Role constant oid := to_regrole(quote_ident(p_Login));
    v_Group constant oid := to_regrole(quote_ident(current_database() || '_user'));
begin
    if v_Role is null or v_Group is null
       or not exists (select from pg_roles where oid = v_Role and rolcanlogin and not rolsuper and not rolcreaterole)
       or (select array_agg(roleid) from pg_auth_members where member = v_Role) is distinct from array[v_Group]
       or not exists (select from pg_auth_members
                      where member = v_Role and roleid = v_Group and grantor = 'korva_roles'::regrole)
       or not exists (select from pg_database d join pg_roles o on o.oid = d.datdba
                      where d.datname = current_database()
                        and (o.rolsuper or exists (select from pg_auth_members m
                                                   where m.roleid = v_Group and m.member = o.oid and m.admin_option)))
    then
        raise exception '% is no login of this plant alone.', p_Login using errcode = 'insufficient_privilege';
    end if;
    execute format('alter role %I password %L', p_Login, p_Password);
end
$$;

alter function korva_roles.MakeLogin(text) owner to korva_roles;
alter function korva_roles.SetPassword(text, text) owner to korva_roles;
revoke execute on all functions in schema korva_roles from public;
grant execute on all functions in schema korva_roles to :"plant_owner";

-- Stock moves and held documents are locked by advisory locks, which only the routines take, as the owner. A login that
-- took them itself would hold up every stock move, pass for the holder of a document, or fill the lock table that the
-- whole server shares; so nobody but the owner may take them, nor make large objects, which no window needs.
select format('revoke execute on function %s from public', oid::regprocedure)
from pg_proc
where pronamespace = 'pg_catalog'::regnamespace
  and (proname ~ '^pg_(try_)?advisory_' or proname in ('lo_create', 'lo_creat', 'lo_from_bytea', 'lo_import')) \gexec
select format('grant execute on function %s to %I', oid::regprocedure, :'plant_owner')
from pg_proc where pronamespace = 'pg_catalog'::regnamespace and proname ~ '^pg_(try_)?advisory_' \gexec

-- Nor may a session's sorts and hashes fill the disk that the whole server shares: 4 GB of temporary files a session
-- is ample for a month's sorting, and a login cannot lift it.
select format('alter database %I set temp_file_limit = %L', current_database(), '4GB') \gexec
