-- Logins, their rights and the audit log.

-- The login at work: the role that signed in. Only the owner, who loads data on everybody's behalf, may act as a
-- login by taking it on with SET ROLE; a login that takes on its group role stays itself, so that it cannot sign
-- the log or an approval in another name.
create function DBA.CurrentLogin() returns text
language sql stable
return case when pg_has_role(session_user, (select nspowner from pg_namespace where nspname = 'dba'), 'member')
            then coalesce(nullif(current_setting('role'), 'none'), session_user::text)
            else session_user::text end;

-- Whether the schema's owner is at work, who loads data on everybody's behalf.
create function DBA.IsOwner() returns boolean
language sql stable
return pg_has_role(DBA.CurrentLogin(), (select nspowner from pg_namespace where nspname = 'dba'), 'member');

-- The plant's day, in its own time zone rather than the client's.
create function DBA.PlantDay() returns date
language sql stable
return (now() at time zone (select TimeZone from DBA.QZSetup))::date;

create function DBA.IsSupervisor() returns boolean
language sql stable
return DBA.IsOwner() or exists (select from DBA.QZUsers where LoginID = DBA.CurrentLogin() and Level = 3);

-- Makes a login of this database: its row in QZUsers and its role, which joins this database's group and so may
-- connect to it. The role has no password. A role that the server has already is taken only when it is a login of
-- this database, one that lost its row say: a role of another plant on the same server would bring that plant's
-- people in here.
create function DBA.AddLogin(p_Login text, p_Name text, p_Level integer default 1) returns void
language plpgsql as $$
declare
    v_Group constant text := (select Name from DBA.LoginGroup);
    v_Role constant oid := to_regrole(quote_ident(p_Login));
begin
    -- The login is also a role of the whole server, which its name must not confuse with a group's.
    if coalesce(p_Login, '') !~ '^[A-Z][A-Z0-9_]{0,11}$' then
        perform DBA.Refuse('LoginMalformed', coalesce(p_Login, ''));
    end if;
    if length(p_Name) > 50 then
        perform DBA.Refuse('LoginNameTooLong');
    end if;
    if exists (select from DBA.QZUsers where LoginID = p_Login) then
        perform DBA.Refuse('LoginExists', p_Login);
    end if;
    if v_Role is not null and not exists (select from pg_auth_members
                                          where member = v_Role and roleid = to_regrole(quote_ident(v_Group))) then
        perform DBA.Refuse('RoleTaken', p_Login);
    end if;
    -- A restored or renamed copy still names the group of the plant that it was copied from, which would let its new
    -- logins into that plant.
    if v_Group <> current_database() || '_user' then
        perform DBA.Refuse('GroupOfAnotherPlant', left(v_Group, length(v_Group) - length('_user')));
    end if;
    insert into DBA.QZUsers (LoginID, Name, Level) values (p_Login, p_Name, p_Level);
    -- The plant's owner may make no role itself, or it could change every role of the server.
    if v_Role is null then
        perform korva_roles.MakeLogin(p_Login);
    end if;
    perform DBA.FollowMasks(array[p_Login]);
end
$$;

create function DBA.GuardRights() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    if not IsSupervisor() then
        perform Refuse('NotSupervisor');
    end if;
    return null;
end
$$;
create trigger Guard before insert or update or delete on DBA.SEC
    for each statement execute function DBA.GuardRights();

-- Adds a line to the audit log, under the login at work whatever the text claims. A line tells what one person did
-- to one document in a few words, so a longer text is refused rather than let anybody fill the disk with the log.
create function DBA.QZInsert_QZExceptionLog(
    p_Severity integer, p_Text text, p_Module text, p_Category text, p_DocumentName text) returns void
language plpgsql security definer set search_path from current as $$
begin
    if length(p_Text) > 1000 or greatest(length(p_Module), length(p_Category), length(p_DocumentName)) > 100 then
        perform Refuse('LogTextTooLong');
    end if;
    -- Nobody does ten thousand things worth a line in a day; a login that tries would fill the disk instead.
    if (select count(*) from (select from QZExceptionLog
                              where LoginID = CurrentLogin() and LoggedAt > now() - interval '1 day' limit 10000) l)
       >= 10000 then
        perform Refuse('LogFull');
    end if;
    insert into QZExceptionLog (LoginID, Severity, LogText, Module, Category, DocumentName)
    values (CurrentLogin(), p_Severity, p_Text, p_Module, p_Category, p_DocumentName);
end
$$;

-- Gives a restored or renamed copy of a plant a group of logins of its own, named after its database, in place of the
-- group of the plant that it was copied from: the new group and its writers' pattern take over every grant of the old
-- ones here, only the new group may connect, and the copy's logins join it. The owner runs it once after restoring a
-- plant under a new name; on the plant's own database it does nothing.
create function DBA.TakeOwnGroup() returns void
language plpgsql as $$
declare
    v_Old constant text := (select Name from DBA.LoginGroup);
    v_New constant text := current_database() || '_user';
    v_Grantees constant oid[] := array[to_regrole(quote_ident(v_Old)), to_regrole(quote_ident(v_Old || '_writer'))];
    v_Statement text;
begin
    if v_Old = v_New then
        return;
    end if;
    if to_regrole(quote_ident(v_New)) is null then
        execute format('create role %I nologin', v_New);
    end if;
    if to_regrole(quote_ident(v_New || '_writer')) is null then
        execute format('create role %I nologin', v_New || '_writer');
    end if;
    for v_Statement in
        select format('grant %s on %s %s to %I', a.privilege_type, o.Kind, o.Name,
                      v_New || case when a.grantee = v_Grantees[2] then '_writer' else '' end)
        from (select 'table' Kind, c.oid::regclass::text Name, c.relacl Acl from pg_class c
              where c.relnamespace = 'dba'::regnamespace and c.relkind in ('r', 'v', 'm', 'p')
              union all
              select 'function', p.oid::regprocedure::text, p.proacl from pg_proc p
              where p.pronamespace = 'dba'::regnamespace
              union all
              select 'schema', 'DBA', n.nspacl from pg_namespace n where n.oid = 'dba'::regnamespace) o
        cross join aclexplode(o.Acl) a
        where a.grantee = any (v_Grantees)
        union all
        select format('grant %s (%s) on table %s to %I', a.privilege_type, string_agg(quote_ident(t.attname), ', '),
                      t.attrelid::regclass, v_New || case when a.grantee = v_Grantees[2] then '_writer' else '' end)
        from pg_attribute t cross join aclexplode(t.attacl) a
        where t.attrelid in (select oid from pg_class where relnamespace = 'dba'::regnamespace)
          and a.grantee = any (v_Grantees)
        group by t.attrelid, a.privilege_type, a.grantee
        union all
        select format('revoke all on all tables in schema DBA from %I, %I', v_Old, v_Old || '_writer')
        union all
        select format('revoke all on all functions in schema DBA from %I', v_Old)
        union all
        select format('revoke all on schema DBA from %I, %I', v_Old, v_Old || '_writer')
        union all
        select format('revoke connect, temporary on database %I from public, %I', current_database(), v_Old)
        union all
        select format('grant connect on database %I to %I', current_database(), v_New)
        union all
        select format('grant %I to %I', v_New, r.rolname)
        from DBA.QZUsers u join pg_roles r on r.rolname = u.LoginID
    loop
        execute v_Statement;
    end loop;
    update DBA.LoginGroup set Name = v_New;
end
$$;
