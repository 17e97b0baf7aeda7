-- Roll labels.

-- A new label gets the next number of its line, so the line's own label is the one with the lowest.
create function DBA.StartLabel() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Document constant AnyDocument := LockDocument('MFM', new.SiteID, new.Sys);
begin
    if v_Document.Void_ = 1 then
        perform Refuse('Void', v_Document.TrNo);
    end if;
    if not exists (select from MF_MCHTransDtl where (SiteID, Sys, LineNo) = (new.SiteID, new.Sys, new.LineNo)) then
        perform Refuse('NoSuchLine');
    end if;
    select coalesce(max(LabelNo), 0) + 1 into new.LabelNo
    from MF_LabelHdr where (SiteID, Sys, LineNo) = (new.SiteID, new.Sys, new.LineNo);
    return new;
end
$$;
create trigger Start before insert on DBA.MF_LabelHdr for each row execute function DBA.StartLabel();

-- Gives a line a copy of its own label for every row (a letter) and cut of the range, all or none; the own label
-- stands for its place in the range. Returns the slitting part of the last roll, whatever the form, in the last
-- argument, expected it to be.
create function DBA.MF_LbSlitting(p_SiteID text, p_Sys integer, p_LineNo integer, p_FromRow text, p_ToRow text,
                                  p_FromCut integer, p_ToCut integer, p_CutStep integer, text) returns text
language plpgsql security definer set search_path from current as $$
declare
    v_Own MF_LabelHdr;
    v_Slit MF_LabelHdr;
begin
    if (upper(p_FromRow) ~ '^[A-Z]$' and upper(p_ToRow) ~ '^[A-Z]$' and upper(p_FromRow) <= upper(p_ToRow)
        and p_FromCut between 0 and p_ToCut and p_ToCut <= 9999 and p_CutStep > 0) is not true then
        perform Refuse('BadSlitRange');
    end if;
    perform RequireRight('MF_LbSlitting');
    perform LockDocument('MFM', p_SiteID, p_Sys);
    select * into v_Own from MF_LabelHdr
    where (SiteID, Sys, LineNo) = (p_SiteID, p_Sys, p_LineNo) order by LabelNo limit 1;
    if not found then
        perform Refuse('NoLabel');
    end if;

    v_Slit := v_Own;
    for v_Cut in p_FromCut .. p_ToCut by p_CutStep loop
        for v_Row in ascii(upper(p_FromRow)) .. ascii(upper(p_ToRow)) loop
            v_Slit.NoSlt := chr(v_Row) || v_Cut;
            continue when v_Slit.NoSlt = v_Own.NoSlt;
            v_Slit.NoRollJadi :=
                v_Own.PREFIX || v_Own.NoPrt || v_Own.NOSW || v_Own.NOCOA || v_Slit.NoSlt || v_Own.NOBAG;
            insert into MF_LabelHdr select v_Slit.* on conflict (NoRollJadi) do nothing;
            if not found then
                perform Refuse('RollNumberTaken', v_Slit.NoRollJadi);
            end if;
        end loop;
    end loop;
    return v_Slit.NoSlt;
end
$$;

-- What a login writes of a label itself, as the label form and browses do. Once made, a label keeps its roll number
-- and its parts, its process, order, request, item and source roll, and the line it was made for: later rolls are
-- numbered from it. While its machine usage is approved, posted or void its roll was counted there, so no label is
-- added and only its reference texts and remarks still change; the label browses may still delete it, as they may
-- whatever became of its document.
create function DBA.RequireLabelKept(p_Table regclass, p_Operation text, p_Old jsonb, p_New jsonb) returns void
language plpgsql stable security definer set search_path from current as $$
declare
    v_Row constant jsonb := coalesce(p_Old, p_New);
begin
    if p_Operation = 'UPDATE' and exists (
        select from unnest('{siteid,sys,lineno,labelno,periodid,entityid,orderno,requestno,norollasal,process,prefix,
                             noprt,nosw,nocoa,noslt,nobag,norolljadi,itemid}'::text[]) c (Name)
        where p_New -> c.Name is distinct from p_Old -> c.Name) then
        perform Refuse('LabelFixed');
    end if;
    perform RequireStateAllows(p_Table, 'MFM', HeaderRow('MFM', v_Row ->> 'siteid', (v_Row ->> 'sys')::integer),
                               p_Operation, p_Old, p_New);
end
$$;

-- Runs as the login that writes, so that the routines' own writes of slit labels pass.
create function DBA.GuardLabel() returns trigger
language plpgsql set search_path from current as $$
begin
    if not WrittenByOwner() then
        perform RequireLabelKept(tg_relid, tg_op, to_jsonb(old), to_jsonb(new));
    end if;
    return coalesce(new, old);
end
$$;
create trigger Access before insert or update or delete on DBA.MF_LabelHdr
    for each row execute function DBA.GuardLabel();
