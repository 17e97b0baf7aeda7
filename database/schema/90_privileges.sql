-- Every login of this database is a member of its group role, named after the database: korva_user for korva. It
-- alone may connect, so that plants which share a server stay apart. It reads everything. The writers' role,
-- korva_user_writer, holds what a login whose rights write anything may write: only what the windows write. It has no
-- members; each such login is given the same grants (FollowMasks). States, costs, balances, journals and master data
-- change through the routines alone.

select current_database() || '_user' login_group \gset
select current_database() || '_user_writer' writer_group \gset

create table DBA.LoginGroup (
    Name text not null primary key
);
comment on table DBA.LoginGroup is 'The group role of the logins of this database, which alone may connect to it.';
insert into DBA.LoginGroup values (:'login_group');

-- A superuser who installs the plant does first what a superuser does for each plant of a shared server: it makes the
-- plant's groups among the rest.
select rolsuper installer_is_superuser from pg_roles where rolname = current_user \gset
\if :installer_is_superuser
\ir ../server/plant.sql
\endif
select format('create role %I nologin', :'login_group') where to_regrole(:'login_group') is null \gexec
-- No window makes a temporary table, and a login that made thousands in one transaction would fill the lock table
-- that every database of the server shares.
select format('revoke connect, temporary on database %I from public', current_database()) \gexec
select format('grant connect on database %I to %I', current_database(), :'login_group') \gexec
select format('create role %I nologin', :'writer_group') where to_regrole(:'writer_group') is null \gexec

grant usage on schema DBA to :"login_group";
grant select on all tables in schema DBA to :"login_group";

select format('grant insert (%2$s), update (%2$s), delete on DBA.%1$s to %3$I', Name, Writable, :'writer_group')
from (
        select t.Name, string_agg(quote_ident(a.attname), ', ') Writable
        from (values
            ('INTransHdr', '{approved,posted,void_,printed,approvalpk,netamt,controltotal}'),
            ('INTransDtl', '{cogsunit,cogsunit2}'),
            ('INTransLot', '{}'),
            ('MF_HATransHdr', '{approved,posted,void_,printed,approvalpk}'),
            ('MF_HATransDtl', '{cost}'),
            ('MF_MCHTransHdr', '{approved,posted,void_,printed,approvalpk}'),
            ('MF_MCHTransDtl', '{}'),
            ('MF_LabelHdr', '{}'),
            ('QZAdditionalRemarks', '{}'),
            ('QZAdditionalRemarksDetail', '{}')) t (Name, Withheld)
        join pg_attribute a on a.attrelid = ('DBA.' || t.Name)::regclass
        where a.attnum > 0 and a.attname <> all (t.Withheld::name[])
        group by t.Name) w \gexec

grant update (Approved, ApprovedDate)
    on DBA.INTransHdrApproval, DBA.MF_PRTransHdrApproval, DBA.MF_OrderHdrApproval,
       DBA.MF_HATransHdrApproval, DBA.MF_MCHTransHdrApproval
    to :"writer_group";
grant update (Approved) on DBA.INItemInspectSheetApproval to :"writer_group";

-- A trigger narrows this to supervisors.
grant insert, update, delete on DBA.SEC to :"writer_group";
