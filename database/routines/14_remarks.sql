-- Remarks hang on inventory documents (App IN) or on machine usage (App MA), so triggers stand in for a foreign key.

create function DBA.KindOfApp(p_App text) returns text
language sql immutable
return case p_App when 'MA' then 'MFM' else 'IN' end;

-- A new remark gets the next running number of its document.
create function DBA.StartRemark() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform LockDocument(KindOfApp(new.App), new.SiteID, new.Sys);
    if new.Number = 0 then
        select coalesce(max(Number), 0) + 1 into new.Number
        from QZAdditionalRemarks where (SiteID, Sys, App) = (new.SiteID, new.Sys, new.App);
    end if;
    return new;
end
$$;
create trigger Start before insert on DBA.QZAdditionalRemarks for each row execute function DBA.StartRemark();

-- A new line remark gets the next running number of its line.
create function DBA.StartLineRemark() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform LockDocument(KindOfApp(new.App), new.SiteID, new.Sys);
    if not exists (select from INTransDtl where (SiteID, Sys, LineNo, 'IN') = (new.SiteID, new.Sys, new.LineNo, new.App)
                   union all
                   select from MF_MCHTransDtl
                   where (SiteID, Sys, LineNo, 'MA') = (new.SiteID, new.Sys, new.LineNo, new.App)) then
        perform Refuse('NoSuchLine');
    end if;
    if new.Number = 0 then
        select coalesce(max(Number), 0) + 1 into new.Number
        from QZAdditionalRemarksDetail where (SiteID, Sys, LineNo, App) = (new.SiteID, new.Sys, new.LineNo, new.App);
    end if;
    return new;
end
$$;
create trigger Start before insert on DBA.QZAdditionalRemarksDetail
    for each row execute function DBA.StartLineRemark();

create function DBA.DropRemarks() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    delete from QZAdditionalRemarks where (SiteID, Sys, App) = (old.SiteID, old.Sys, tg_argv[0]);
    return null;
end
$$;
create trigger DropRemarks after delete on DBA.INTransHdr for each row execute function DBA.DropRemarks('IN');
create trigger DropRemarks after delete on DBA.MF_MCHTransHdr for each row execute function DBA.DropRemarks('MA');

create function DBA.DropLineRemarks() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    delete from QZAdditionalRemarksDetail
    where (SiteID, Sys, LineNo, App) = (old.SiteID, old.Sys, old.LineNo, tg_argv[0]);
    return null;
end
$$;
create trigger DropRemarks after delete on DBA.INTransDtl for each row execute function DBA.DropLineRemarks('IN');
create trigger DropRemarks after delete on DBA.MF_MCHTransDtl for each row execute function DBA.DropLineRemarks('MA');
