-- What a list sorts on but another table holds. Each is kept on the header, so that one index gives the
-- list its order however many documents there are.

-- A receipt is listed once for each of its lots and sorted by the least of them. What the shop floor makes
-- has one lot a receipt, so such receipts come exactly in the order of their lot numbers.
create function DBA.KeepFirstLot() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Lot constant INTransLot := coalesce(new, old);
begin
    update INTransHdr h set FirstLotID = l.LotID
    from (select min(LotID) LotID from INTransLot where (SiteID, Sys) = (v_Lot.SiteID, v_Lot.Sys)) l
    where (h.SiteID, h.Sys) = (v_Lot.SiteID, v_Lot.Sys) and h.FirstLotID is distinct from l.LotID;
    return null;
end
$$;
create trigger KeepFirstLot after insert or delete or update of LotID, SiteID, Sys on DBA.INTransLot
    for each row execute function DBA.KeepFirstLot();

-- A header's own value cannot be written, only follow.
create function DBA.ForgetFirstLot() returns trigger
language plpgsql as $$
begin
    new.FirstLotID := case when tg_op = 'UPDATE' then old.FirstLotID end;
    return new;
end
$$;
create trigger ForgetFirstLot before insert or update of FirstLotID on DBA.INTransHdr
    for each row when (pg_trigger_depth() = 0) execute function DBA.ForgetFirstLot();

-- Machine usage shows its shift by name.
create function DBA.NameShift() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    new.ShiftName := (select Description from MF_Time where TimeID = new.Shift);
    return new;
end
$$;
create trigger NameShift before insert or update of Shift, ShiftName on DBA.MF_MCHTransHdr
    for each row execute function DBA.NameShift();

create function DBA.RenameShift() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    update MF_MCHTransHdr set ShiftName = new.Description where Shift = new.TimeID;
    return null;
end
$$;
create trigger RenameShift after update of Description on DBA.MF_Time
    for each row when (new.Description is distinct from old.Description) execute function DBA.RenameShift();

create view DBA.SortKeyFaults (Invariant, Offender) as
select 'a header sorts by its least lot', TrNo
from DBA.INTransHdr h
left join (select SiteID, Sys, min(LotID) LotID from DBA.INTransLot group by 1, 2) l using (SiteID, Sys)
where h.FirstLotID is distinct from l.LotID
union all
select 'machine usage sorts by the name of its shift', h.TrNo
from DBA.MF_MCHTransHdr h left join DBA.MF_Time t on t.TimeID = h.Shift
where h.ShiftName is distinct from t.Description;
