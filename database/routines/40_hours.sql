-- Hours documents.

-- What so many minutes cost at the hourly rate of a labour code plus that of the activity (line type 2) or machine.
create function DBA.CostOfTime(p_Minutes numeric, p_Labor text, p_LineType integer, p_McID text, p_ActivityID text)
returns numeric
language plpgsql stable as $$
begin
    return round(p_Minutes * (coalesce((select HourlyRate from MF_CostCode where CostID = p_Labor), 0)
                              + coalesce(case p_LineType
                                             when 2 then (select HourlyRate from MF_CostCode
                                                          where CostID = p_ActivityID)
                                             else (select HourlyRate from MF_Machine where McID = p_McID)
                                         end, 0)) / 60, 4);
end
$$;

create function DBA.HoursLineCost(p_Line DBA.MF_HATransDtl, p_Labor text) returns numeric
language sql stable
return DBA.CostOfTime(p_Line.SetupTime + p_Line.ProdTime + p_Line.WaitTime, p_Labor, p_Line.LineType, p_Line.McID,
                      p_Line.ActivityID);

-- Before a line is written: locks its document and order, refuses what is frozen, and numbers and costs it.
create function DBA.PrepareHoursLine() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Line constant MF_HATransDtl := coalesce(new, old);
    v_Document AnyDocument;
    v_Header MF_HATransHdr;
begin
    -- Only the routines can write a cost, and they have locked what they re-price.
    if old.Cost <> new.Cost then
        return new;
    elsif GoesWithDocument(tg_op, 'MFH', v_Line.SiteID, v_Line.Sys) then
        return old;
    end if;
    v_Document := LockParent('MFH', v_Line.SiteID, v_Line.Sys);
    select * into v_Header from MF_HATransHdr where (SiteID, Sys) = (v_Line.SiteID, v_Line.Sys);

    if tg_op <> 'DELETE' then
        new.PeriodID := v_Header.PeriodID;
        new.OrderNo := v_Header.OrderNo;
        if (old.LineType, old.OperNo, old.McID, old.ActivityID, old.SetupTime, old.ProdTime, old.WaitTime)
           is not distinct from
           (new.LineType, new.OperNo, new.McID, new.ActivityID, new.SetupTime, new.ProdTime, new.WaitTime) then
            return new;
        end if;
        if least(new.SetupTime, new.ProdTime, new.WaitTime) < 0 then
            perform Refuse('NegativeQuantity');
        end if;
        if new.LineNo = 0 then
            select coalesce(max(LineNo), 0) + 1 into new.LineNo
            from MF_HATransDtl where (SiteID, Sys) = (new.SiteID, new.Sys);
        end if;
        new.Cost := HoursLineCost(new, v_Header.Labor);
    end if;

    perform RequireChangeable(v_Document, array[v_Header.OrderNo]);
    return coalesce(new, old);
end
$$;
create trigger Prepare before insert or update or delete on DBA.MF_HATransDtl
    for each row execute function DBA.PrepareHoursLine();

create trigger FixOrder before update of PeriodID, OrderNo on DBA.MF_HATransHdr for each row
    when ((old.PeriodID, old.OrderNo) is distinct from (new.PeriodID, new.OrderNo))
    execute function DBA.RequireNoLines('MFH');

-- The labour code is part of what the lines cost.
create function DBA.FollowLabor() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    if HasLines('MFH', new.SiteID, new.Sys) then
        perform RequireChangeable(DocumentOf('MFH', new.SiteID, new.Sys), array[new.OrderNo]);
        update MF_HATransDtl d set Cost = HoursLineCost(d, new.Labor) where (d.SiteID, d.Sys) = (new.SiteID, new.Sys);
    end if;
    return null;
end
$$;
create trigger FollowLabor after update of Labor on DBA.MF_HATransHdr for each row
    when (old.Labor is distinct from new.Labor) execute function DBA.FollowLabor();

create function DBA.WithdrawHours() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform RequireRemovable(DocumentOf('MFH', old.SiteID, old.Sys));
    return coalesce(new, old);
end
$$;
create trigger WithdrawDeleted before delete on DBA.MF_HATransHdr
    for each row when (old.Void_ = 0) execute function DBA.WithdrawHours();
create trigger WithdrawVoided before update of Void_ on DBA.MF_HATransHdr
    for each row when (old.Void_ < new.Void_) execute function DBA.WithdrawHours();

-- Voids an hours document that has no approval. It stops waiting for its approvers.
create function DBA.MF_HAVoid(p_SiteID text, p_Sys integer) returns void
language sql security definer set search_path from current as $$
    select RequireRight('MF_HAVoid', VoidKind('MFH', p_SiteID, p_Sys));
    select VoidDocument('MFH', p_SiteID, p_Sys);
    delete from MF_HATransHdrApproval where (SiteID, Sys) = (p_SiteID, p_Sys);
$$;
