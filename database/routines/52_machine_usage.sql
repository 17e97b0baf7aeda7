-- Machine usage: its lines, its locks, and voiding, deleting and renumbering it.
-- Where a routine takes a line number, null stands for all lines.

-- The receipts, issues and hours documents that were made from each line.
create view DBA.MadeDocument as
select l.SiteID, l.Sys, l.LineNo, 'IN'::text Kind, h.SiteID MadeSiteID, h.Sys MadeSys, h.Posted, h.Void_
from DBA.MF_MCHTransDtl l join DBA.INTransHdr h on h.TrNo = any (array[l.TrNoRcp, l.TrnoIssue])
union all
select l.SiteID, l.Sys, l.LineNo, 'MFH', h.SiteID, h.Sys, h.Posted, h.Void_
from DBA.MF_MCHTransDtl l join DBA.MF_HATransHdr h on h.TrNo = l.trnoHrAC;

create function DBA.MachineLines(p_Documents DBA.DocumentKey[], p_LineNo integer) returns setof DBA.MF_MCHTransDtl
language sql stable as $$
    select l.* from unnest(p_Documents) k join MF_MCHTransDtl l using (SiteID, Sys)
    where l.LineNo = coalesce(p_LineNo, l.LineNo)
$$;

-- Locks the documents made from machine usage that the caller has locked.
create function DBA.LockMadeDocuments(p_Documents DBA.DocumentKey[], p_LineNo integer) returns void
language plpgsql as $$
begin
    perform LockHeaders('IN', array(
        select (SiteID, Sys)::DocumentKey from INTransHdr
        where TrNo = any (array(select unnest(array[TrNoRcp, TrnoIssue]) from MachineLines(p_Documents, p_LineNo)))));
    perform from MF_HATransHdr where TrNo = any (array(select trnoHrAC from MachineLines(p_Documents, p_LineNo)))
    order by SiteID, Sys for no key update;
end
$$;

-- Locks, in the right order, everything that making or removing the documents of these lines can touch.
create function DBA.LockMachineWork(p_Documents DBA.DocumentKey[], p_LineNo integer) returns void
language plpgsql as $$
begin
    perform from unnest(p_Documents) k join MF_MCHTransHdr h using (SiteID, Sys)
    order by SiteID, Sys for no key update of h;
    perform LockMadeDocuments(p_Documents, p_LineNo);
    perform LockOrders(array(select OrderNo from MachineLines(p_Documents, p_LineNo)));
    perform LockStock(array(
        select (s.ItemID, s.LocationID, null, null, null)::StockMove
        from MachineLines(p_Documents, p_LineNo) l
        join Operation p using (OrderNo, OperNo)
        cross join lateral (
            select p.ItemID, p.LocationID where p.NextOperNo = 99999
            union all
            select ItemID, p.LocationID from MF_OrderDtlMat where Sys2 = p.Sys2 and l.Backflush = 1
            union all
            select d.ItemID, d.LocationID from INTransHdr h join INTransDtl d using (SiteID, Sys)
            where h.TrNo = any (array[l.TrNoRcp, l.TrnoIssue])) s));
end
$$;

-- Keeps everybody else from reporting to the line's order until the transaction ends, so that what MF_CheckOverload
-- answers from now on still holds when the line is stored. The line's documents come first in the order of locks. Only
-- a login who may change the line holds an order through it, and only through a line of a document that may still
-- change. A line that has been completed keeps its order; one still being entered holds only an order that its machine
-- may work on: approved, not closed, of the document's entity, with an operation on the machine or at its work centre.
create function DBA.HoldOrderForLine(p_SiteID text, p_Sys integer, p_LineNo integer, p_OrderNo text) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Usage AnyDocument;
    v_Line MF_MCHTransDtl;
    v_Takes boolean;
begin
    perform RequireRight('HoldOrderForLine');
    v_Usage := LockDocument('MFM', p_SiteID, p_Sys);
    perform Refuse(FrozenBy(v_Usage), v_Usage.TrNo);
    select * into v_Line from MF_MCHTransDtl where (SiteID, Sys, LineNo) = (p_SiteID, p_Sys, p_LineNo);
    if not found then
        perform Refuse('NoSuchLine');
    end if;
    v_Takes := case when v_Line.Type <> 0 then p_OrderNo is not distinct from v_Line.OrderNo
                    else exists (
                        select from MF_OrderHdr o, MF_MCHTransHdr h join MF_Machine m using (McID)
                        where o.TrNo = p_OrderNo and (h.SiteID, h.Sys) = (p_SiteID, p_Sys)
                          and o.Approved = 1 and o.Status <= 4 and o.EntityID = h.EntityID
                          and exists (select from MF_OrderDtl d where (d.SiteID, d.Sys) = (o.SiteID, o.Sys)
                                        and (d.WCID = m.WCID or exists (select from MF_OrderDtlMch s
                                                                        where s.Sys2 = d.Sys2 and s.McID = h.McID))))
               end;
    if not v_Takes then
        perform Refuse('NotLinesOrder', coalesce(p_OrderNo, ''), p_LineNo::text, v_Usage.TrNo);
    end if;
    perform LockMadeDocuments(array[(p_SiteID, p_Sys)::DocumentKey], p_LineNo);
    perform LockOrders(array[p_OrderNo]);
end
$$;

-- Before a line is written: locks its document and order, refuses what is frozen, and numbers and measures it.
-- Its remark, unit and extra fields stay open on an approved document.
create function DBA.PrepareMachineLine() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Line constant MF_MCHTransDtl := coalesce(new, old);
    v_Key constant DocumentKey[] := array[(v_Line.SiteID, v_Line.Sys)::DocumentKey];
    v_Document AnyDocument;
    v_Reports boolean;
begin
    if GoesWithDocument(tg_op, 'MFM', v_Line.SiteID, v_Line.Sys) then
        return old;
    end if;
    v_Document := LockParent('MFM', v_Line.SiteID, v_Line.Sys);
    if tg_op = 'DELETE' then
        perform LockMachineWork(v_Key, old.LineNo);
        perform RequireChangeable(v_Document, array[old.OrderNo]);
        return old;
    end if;

    new.PeriodID := v_Document.PeriodID;
    v_Reports := (old.Type, old.OrderNo, old.OperNo, old.Seq, old.ActivityID, old.QT, old.Qty_Reject,
                  old.SetupTime, old.ProdTime, old.WaitTime)
                 is distinct from
                 (new.Type, new.OrderNo, new.OperNo, new.Seq, new.ActivityID, new.QT, new.Qty_Reject,
                  new.SetupTime, new.ProdTime, new.WaitTime);
    if not v_Reports and old.UnitID = new.UnitID then
        return new;
    end if;

    if least(new.QT, new.Qty_Reject, new.SetupTime, new.ProdTime, new.WaitTime) < 0 then
        perform Refuse('NegativeQuantity');
    end if;
    -- Labels stay when their line goes, so a number that labels still carry is not given again: a new line would
    -- otherwise find them as its own.
    if new.LineNo = 0 or tg_op = 'INSERT' and exists (select from MF_LabelHdr
                                                      where (SiteID, Sys, LineNo) = (new.SiteID, new.Sys, new.LineNo)) then
        select greatest(coalesce(max(LineNo), 0), (select coalesce(max(LineNo), 0) from MF_LabelHdr
                                                   where (SiteID, Sys) = (new.SiteID, new.Sys))) + 1
        into new.LineNo from MF_MCHTransDtl
        where (SiteID, Sys) = (new.SiteID, new.Sys);
    end if;
    perform LockMadeDocuments(v_Key, new.LineNo);
    if v_Reports then
        perform RequireChangeable(v_Document, array[old.OrderNo, new.OrderNo]);
    else
        perform LockRunningOrders(array[new.OrderNo]);
    end if;

    new.ItemID := coalesce((select ItemID from MF_OrderHdr where TrNo = new.OrderNo), new.ItemID);
    new.Qty := InStockUnit(new.ItemID, new.UnitID, new.QT);
    return new;
end
$$;
create trigger Prepare before insert or update or delete on DBA.MF_MCHTransDtl
    for each row execute function DBA.PrepareMachineLine();

-- After a line is written the order's progress follows, and a deleted line takes its documents with it.
create function DBA.ApplyMachineLine() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    if (old.Type, old.OrderNo, old.OperNo, old.Seq, old.UnitID, old.QT, old.Qty_Reject)
       is distinct from (new.Type, new.OrderNo, new.OperNo, new.Seq, new.UnitID, new.QT, new.Qty_Reject)
       and (DocumentOf('MFM', coalesce(new.SiteID, old.SiteID), coalesce(new.Sys, old.Sys))).Void_ = 0 then
        perform CountMachineLine(old, -1);
        perform CountMachineLine(new, 1);
        -- As the line form checks before it stores: a line that grows keeps its step within its limits.
        perform RequireWithinLimits(n.Sys2, n.Seq)
        from MachineStep(new) n left join MachineStep(old) o using (Sys2, Seq)
        where n.Qty > coalesce(o.Qty, 0);
    end if;
    if tg_op = 'DELETE' then
        delete from INTransHdr where TrNo in (old.TrNoRcp, old.TrnoIssue);
        delete from MF_HATransHdr where TrNo = old.trnoHrAC;
    end if;
    return null;
end
$$;
create trigger Apply after insert or update or delete on DBA.MF_MCHTransDtl
    for each row execute function DBA.ApplyMachineLine();

create trigger FixUsageKey before update of PeriodID, EntityID, TrDate, McID, Shift, Labor on DBA.MF_MCHTransHdr
    for each row
    when ((old.PeriodID, old.EntityID, old.TrDate, old.McID, old.Shift, old.Labor)
          is distinct from (new.PeriodID, new.EntityID, new.TrDate, new.McID, new.Shift, new.Labor))
    execute function DBA.RequireNoLines('MFM');

-- Before machine usage is voided or deleted: takes back the progress that its lines counted.
create function DBA.WithdrawMachineUsage() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform LockMachineWork(array[(old.SiteID, old.Sys)::DocumentKey], null);
    perform RequireRemovable(DocumentOf('MFM', old.SiteID, old.Sys));
    if MF_CheckMCHUsageDel(old.SiteID, old.Sys) = 1 then
        perform Refuse('NextOperationRecorded', old.TrNo);
    end if;
    perform CountMachineLine(l, -1) from MF_MCHTransDtl l where (l.SiteID, l.Sys) = (old.SiteID, old.Sys);
    return coalesce(new, old);
end
$$;
create trigger WithdrawDeleted before delete on DBA.MF_MCHTransHdr
    for each row when (old.Void_ = 0) execute function DBA.WithdrawMachineUsage();
create trigger WithdrawVoided before update of Void_ on DBA.MF_MCHTransHdr
    for each row when (old.Void_ < new.Void_) execute function DBA.WithdrawMachineUsage();

-- Before a document that machine usage may quote is renumbered, deleted or voided. The first two go on to change the
-- quoting lines, whose header comes first in the order of locks. A void is left to the machine usage.
create function DBA.GuardMadeDocument() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Quoting DocumentKey;
    v_Usage AnyDocument;
begin
    for v_Quoting in
        select SiteID, Sys from MF_MCHTransDtl where tg_argv[0] = 'IN' and (TrNoRcp = old.TrNo or TrnoIssue = old.TrNo)
        union all
        select SiteID, Sys from MF_MCHTransDtl where tg_argv[0] = 'MFH' and trnoHrAC = old.TrNo
    loop
        continue when GoesWithDocument(tg_op, 'MFM', v_Quoting.SiteID, v_Quoting.Sys);
        v_Usage := LockParent('MFM', v_Quoting.SiteID, v_Quoting.Sys);
        if new.Void_ > old.Void_ and v_Usage.Void_ = 0 then
            perform Refuse('MadeByMachineUsage', old.TrNo);
        end if;
    end loop;
    return coalesce(new, old);
end
$$;
create trigger GuardMade before update of TrNo, Void_ or delete on DBA.INTransHdr
    for each row execute function DBA.GuardMadeDocument('IN');
create trigger GuardMade before update of TrNo, Void_ or delete on DBA.MF_HATransHdr
    for each row execute function DBA.GuardMadeDocument('MFH');

-- 1 when other machine usage has recorded the operation that follows one of this document's.
create function DBA.MF_CheckMCHUsageDel(p_SiteID text, p_Sys integer) returns integer
language plpgsql stable security definer set search_path from current as $$
begin
    return exists (
        select from MF_MCHTransDtl l
        join Operation p using (OrderNo, OperNo)
        join MF_MCHTransDtl n on (n.OrderNo, n.OperNo, n.Type) = (l.OrderNo, p.NextOperNo, 1)
        join MF_MCHTransHdr h on (h.SiteID, h.Sys) = (n.SiteID, n.Sys)
        where (l.SiteID, l.Sys, l.Type) = (p_SiteID, p_Sys, 1) and (h.SiteID, h.Sys) <> (p_SiteID, p_Sys)
          and h.Void_ = 0)::integer;
end
$$;

-- 1 when the document is approved, so that other documents and its orders may rely on that.
create function DBA.MF_CheckUnapproveMchUsage(p_SiteID text, p_Sys integer) returns integer
language sql stable security definer set search_path from current
return coalesce((DBA.DocumentOf('MFM', p_SiteID, p_Sys)).Approved, 0);

-- How many documents made from the machine usage have an approval. Posted ones are not counted: the form has its own
-- words for those.
create function DBA.MF_MCHCheckUnapprove(p_SiteID text, p_Sys integer) returns integer
language sql stable security definer set search_path from current as $$
    select count(*)::integer from MadeDocument
    where (SiteID, Sys) = (p_SiteID, p_Sys) and Posted = 0 and GetDetailApproved(MadeSiteID, MadeSys, Kind) = 1
$$;

-- Voids machine usage with everything made from it: 2, or 1 when nothing had been. Refuses when any of it has an
-- approval. The last argument is the login, which the documents take from the connection.
create function DBA.MF_MCHVoid(p_SiteID text, p_Sys integer, text) returns integer
language plpgsql security definer set search_path from current as $$
declare
    v_Made MadeDocument;
begin
    perform RequireRight('MF_MCHVoid');
    perform VoidDocument('MFM', p_SiteID, p_Sys);
    delete from MF_MCHTransHdrApproval where (SiteID, Sys) = (p_SiteID, p_Sys);
    for v_Made in select * from MadeDocument where (SiteID, Sys) = (p_SiteID, p_Sys) and Void_ = 0 loop
        if v_Made.Kind = 'IN' then
            perform IN_Void(v_Made.MadeSiteID, v_Made.MadeSys, CurrentLogin());
            perform MF_INVoid(v_Made.MadeSiteID, v_Made.MadeSys);
        else
            perform MF_HAVoid(v_Made.MadeSiteID, v_Made.MadeSys);
        end if;
    end loop;
    return case when found then 2 else 1 end;
end
$$;

-- Puts the document's number into the manual reference of everything made from it.
create function DBA.FollowUsageNumber(p_SiteID text, p_Sys integer) returns void
language plpgsql as $$
declare
    v_TrNo constant text := coalesce((LockDocument('MFM', p_SiteID, p_Sys)).TrNo, '');
begin
    perform LockMadeDocuments(array[(p_SiteID, p_Sys)::DocumentKey], null);
    update INTransHdr h set TrManualRef = v_TrNo from MF_MCHTransDtl l
    where (l.SiteID, l.Sys) = (p_SiteID, p_Sys) and h.TrNo = any (array[l.TrNoRcp, l.TrnoIssue])
      and h.TrManualRef <> v_TrNo;
    update MF_HATransHdr h set TrManualRef = v_TrNo from MF_MCHTransDtl l
    where (l.SiteID, l.Sys) = (p_SiteID, p_Sys) and h.TrNo = l.trnoHrAC and h.TrManualRef <> v_TrNo;
end
$$;

-- The same, as the form does once it has stored the document.
create function DBA.MF_UpdateMchUsed(p_SiteID text, p_Sys integer) returns void
language plpgsql security definer set search_path from current as $$
begin
    perform RequireRight('MF_UpdateMchUsed');
    perform FollowUsageNumber(p_SiteID, p_Sys);
end
$$;

-- Renumbers machine usage that has no approval, here and in everything made from it.
create function DBA.MF_MCHChangeTrno(p_SiteID text, p_Sys integer, p_TrNo text) returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Document constant AnyDocument := LockDocument('MFM', p_SiteID, p_Sys);
begin
    perform RequireRight('MF_MCHChangeTrno');
    perform Refuse(FrozenBy(v_Document), v_Document.TrNo);
    if coalesce(p_TrNo, '') !~ '^[^:].{0,14}$' then
        perform Refuse('NumberMalformed');
    end if;
    update MF_MCHTransHdr set TrNo = p_TrNo where (SiteID, Sys) = (p_SiteID, p_Sys);
    perform FollowUsageNumber(p_SiteID, p_Sys);
exception when unique_violation then
    perform Refuse('NumberTaken');
end
$$;
