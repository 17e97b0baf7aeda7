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
    if exists (select from DBA.QZUsers where LoginID = p_Login) then
        perform DBA.Refuse('LoginExists', p_Login);
    end if;
    if v_Role is not null and not exists (select from pg_auth_members
                                          where member = v_Role and roleid = to_regrole(quote_ident(v_Group))) then
        perform DBA.Refuse('RoleTaken', p_Login);
    end if;
    insert into DBA.QZUsers (LoginID, Name, Level) values (p_Login, p_Name, p_Level);
    if v_Role is null then
        execute format('create role %I login', p_Login);
        execute format('grant %I to %I', v_Group, p_Login);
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
    insert into QZExceptionLog (LoginID, Severity, LogText, Module, Category, DocumentName)
    values (CurrentLogin(), p_Severity, p_Text, p_Module, p_Category, p_DocumentName);
end
$$;
