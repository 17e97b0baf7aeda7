-- Logins, their rights and the audit log.

-- The login at work: the role that signed in, or the one that the owner has taken on with SET ROLE.
create function DBA.CurrentLogin() returns text
language sql stable
return coalesce(nullif(current_setting('role'), 'none'), session_user::text);

-- Whether the schema's owner is at work, who loads data on everybody's behalf.
create function DBA.IsOwner() returns boolean
language sql stable
return pg_has_role(DBA.CurrentLogin(), (select nspowner from pg_namespace where nspname = 'dba'), 'member');

create function DBA.IsSupervisor() returns boolean
language sql stable
return DBA.IsOwner() or exists (select from DBA.QZUsers where LoginID = DBA.CurrentLogin() and Level = 3);

-- Makes a login of this database: its row in QZUsers and, unless the server has it already, its role, which joins
-- this database's group and so may connect to it. The role has no password.
create function DBA.AddLogin(p_Login text, p_Name text, p_Level integer default 1) returns void
language plpgsql as $$
declare
    v_Group constant text := (select Name from DBA.LoginGroup);
begin
    insert into DBA.QZUsers (LoginID, Name, Level) values (p_Login, p_Name, p_Level);
    if not exists (select from pg_roles where rolname = p_Login) then
        execute format('create role %I login', p_Login);
    end if;
    if not pg_has_role(p_Login, v_Group, 'member') then
        execute format('grant %I to %I', v_Group, p_Login);
    end if;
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

-- Adds a line to the audit log, under the login at work whatever the text claims.
create function DBA.QZInsert_QZExceptionLog(
    p_Severity integer, p_Text text, p_Module text, p_Category text, p_DocumentName text) returns void
language sql security definer set search_path from current as $$
    insert into QZExceptionLog (LoginID, Severity, LogText, Module, Category, DocumentName)
    values (CurrentLogin(), p_Severity, p_Text, p_Module, p_Category, p_DocumentName)
$$;
