-- What a list sorts on but another table holds. Each is kept on the header, so that one index gives the
-- list its order however many documents there are.

-- A receipt is listed once for each of its lots and sorted by the least of them. What the shop floor makes
-- has one lot a receipt, so such receipts come exactly in the order of their lot numbers. It follows in one
-- update for all the documents whose lots a statement changed, since lots are written many to a statement.
create function DBA.KeepFirstLot(p_Documents DBA.DocumentKey[]) returns void
language sql as $$
    update DBA.INTransHdr h set FirstLotID = l.LotID
    from (select k.SiteID, k.Sys, min(t.LotID) LotID
          from unnest(p_Documents) k left join DBA.INTransLot t using (SiteID, Sys)
          group by k.SiteID, k.Sys) l
    where (h.SiteID, h.Sys) = (l.SiteID, l.Sys) and h.FirstLotID is distinct from l.LotID;
$$;

-- After lots are added or removed: those of the statement's documents.
create function DBA.KeepFirstLot() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform KeepFirstLot(array(select distinct (SiteID, Sys)::DocumentKey from Written));
    return null;
end
$$;
create trigger KeepFirstLotInserted after insert on DBA.INTransLot referencing new table as Written
    for each statement execute function DBA.KeepFirstLot();
create trigger KeepFirstLotDeleted after delete on DBA.INTransLot referencing old table as Written
    for each statement execute function DBA.KeepFirstLot();

-- After lots are changed: only where a lot's number or document changed, since the other columns of a lot follow
-- its line.
create function DBA.KeepFirstLotOfChanged() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform KeepFirstLot(array(
        select distinct (SiteID, Sys)::DocumentKey
        from ((select SiteID, Sys, LotID from Written except all select SiteID, Sys, LotID from Gone)
              union all
              (select SiteID, Sys, LotID from Gone except all select SiteID, Sys, LotID from Written)) c));
    return null;
end
$$;
create trigger KeepFirstLotUpdated after update on DBA.INTransLot referencing old table as Gone new table as Written
    for each statement execute function DBA.KeepFirstLotOfChanged();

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

-- Which inventory browse lists a header: 1 issues, 2 receipts, 3 inspections, 0 none. Each browse also says it by the
-- header's marks.
create function DBA.BrowseOf(p_Mf integer, p_TransCode integer, p_Pos_ integer) returns smallint
language sql immutable
return case when p_Mf = 1 and (p_TransCode = 6 or p_TransCode = 5 and p_Pos_ = 1) then 1
            when p_Mf = 1 and p_TransCode = 5 and p_Pos_ = 0 then 2
            when p_Mf = 3 and p_TransCode = 6 then 3
            else 0 end;

-- A header's posted mark and totals follow it into the table that the browses sort them by, in one statement for all
-- the headers that a statement wrote: posting writes a month's at once.
create function DBA.KeepFigures() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    if tg_op = 'INSERT' then
        insert into INTransHdrFigures (SiteID, Sys, Browse, Posted, NetAmt, ControlTotal)
        select SiteID, Sys, BrowseOf(Mf, TransCode, Pos_), Posted, NetAmt, ControlTotal from Written;
    else
        update INTransHdrFigures f
        set Browse = BrowseOf(h.Mf, h.TransCode, h.Pos_), Posted = h.Posted, NetAmt = h.NetAmt,
            ControlTotal = h.ControlTotal
        from Written h
        where (f.SiteID, f.Sys) = (h.SiteID, h.Sys)
          and (f.Browse, f.Posted, f.NetAmt, f.ControlTotal)
              is distinct from (BrowseOf(h.Mf, h.TransCode, h.Pos_), h.Posted, h.NetAmt, h.ControlTotal);
    end if;
    return null;
end
$$;
create trigger KeepFiguresInserted after insert on DBA.INTransHdr referencing new table as Written
    for each statement execute function DBA.KeepFigures();
create trigger KeepFiguresUpdated after update on DBA.INTransHdr referencing new table as Written
    for each statement execute function DBA.KeepFigures();

-- And so does an hours header's posted mark.
create function DBA.KeepHoursFigures() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    if tg_op = 'INSERT' then
        insert into MF_HATransHdrFigures (SiteID, Sys, Posted) select SiteID, Sys, Posted from Written;
    else
        update MF_HATransHdrFigures f set Posted = h.Posted
        from Written h
        where (f.SiteID, f.Sys) = (h.SiteID, h.Sys) and f.Posted <> h.Posted;
    end if;
    return null;
end
$$;
create trigger KeepHoursFiguresInserted after insert on DBA.MF_HATransHdr referencing new table as Written
    for each statement execute function DBA.KeepHoursFigures();
create trigger KeepHoursFiguresUpdated after update on DBA.MF_HATransHdr referencing new table as Written
    for each statement execute function DBA.KeepHoursFigures();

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
where h.ShiftName is distinct from t.Description
union all
select 'a browse sorts a header by its own posted mark and totals', h.TrNo
from DBA.INTransHdr h left join DBA.INTransHdrFigures f using (SiteID, Sys)
where (f.Browse, f.Posted, f.NetAmt, f.ControlTotal)
      is distinct from (DBA.BrowseOf(h.Mf, h.TransCode, h.Pos_), h.Posted, h.NetAmt, h.ControlTotal)
union all
select 'the hours browse sorts a header by its own posted mark', h.TrNo
from DBA.MF_HATransHdr h left join DBA.MF_HATransHdrFigures f using (SiteID, Sys)
where f.Posted is distinct from h.Posted;
