-- Every login is a member of korva_user. It reads everything and writes only what the windows
-- write; states, costs, balances, journals and master data change through the routines alone.

do $$
begin
    if to_regrole('korva_user') is null then
        create role korva_user nologin;
    end if;
end
$$;

grant usage on schema DBA to korva_user;
grant select on all tables in schema DBA to korva_user;

do $$
declare
    v_Table record;
begin
    for v_Table in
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
        group by t.Name
    loop
        execute format('grant insert (%2$s), update (%2$s), delete on DBA.%1$s to korva_user',
                       v_Table.Name, v_Table.Writable);
    end loop;
end
$$;

grant update (Approved, ApprovedDate)
    on DBA.INTransHdrApproval, DBA.MF_PRTransHdrApproval, DBA.MF_OrderHdrApproval,
       DBA.MF_HATransHdrApproval, DBA.MF_MCHTransHdrApproval
    to korva_user;
grant update (Approved) on DBA.INItemInspectSheetApproval to korva_user;

-- A trigger narrows this to supervisors.
grant insert, update, delete on DBA.SEC to korva_user;
