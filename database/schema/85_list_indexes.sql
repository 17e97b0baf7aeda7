-- Indexes that keep the lists quick however many documents there are.

-- A list pages by its sort column followed by the key, and under a locator by that column's
-- capitals; in the C locale the same index finds the prefix. So each heading that a list can be
-- sorted by has an index that gives its order, and each heading of text one on its capitals. Those
-- on capitals serve the lookups too, which list other rows, and so take in the whole table.
--
-- A search that begins with "%" finds the text anywhere. Each heading of text that a list shows
-- has an index of the three-letter pieces of its capitals, over the list's own rows, which finds
-- at once the few rows that hold a piece of three letters or more, or that none does. A text that
-- many rows hold is found sooner by reading the list in its order until a page is full, and so is
-- one of fewer than three letters, which has no piece to look up: it is as quick as the text is
-- common, and reads the whole list when no row holds it. The planner chooses between the two.
-- Where a table has more lists than one, each list has its own index of capitals too, so that
-- reading in its order wades through no other list's rows. The lookups keep their scan.
--
-- The three inventory browses share a table. Where a column would keep their rows apart (each
-- has types and quantities of its own), each has an index on its own rows only, so as not to
-- wade through the others'. The headings whose values all three share, such as the marks and the
-- period, have one index over the shop floor's documents: each browse's rows make up a good part
-- of every stretch of it, so a page is found after reading a few times its length. Documents of
-- other modules are in no list.
do $$
declare
    v_List record;
    v_Column text;
    v_Key text;
begin
    for v_List in
        select * from (values
            ('INTransHdr', 'Mf = 1 and (TransCode = 6 or TransCode = 5 and Pos_ = 1)',
             '{TrDate, TrNo, TrManualRef, TrManualRef2, OrderNo, TrType}'::text[],
             '{}'::text[],
             '{TrNo, TrManualRef, TrManualRef2, OrderNo, TrType, EntityID}'::text[]),
            ('INTransHdr', 'Mf = 1 and TransCode = 5 and Pos_ = 0',
             '{TrDate, TrNo, TrManualRef, TrManualRef2, OrderNo, FirstLotID, TrType}', '{}',
             '{TrNo, TrManualRef, TrManualRef2, OrderNo, FirstLotID, TrType, EntityID}'),
            ('INTransHdr', 'Mf = 3', '{TrDate, TrNo, TrManualRef, TrManualRef2}', '{}',
             '{TrNo, TrManualRef, TrManualRef2, EntityID}'),
            ('INTransHdr', 'Mf > 0',
             '{EntityID, Void_, Printed, Approved, PeriodID}',
             '{TrNo, TrManualRef, TrManualRef2, OrderNo, EntityID, TrType, FirstLotID}', '{}'),
            ('MF_HATransHdr', 'true',
             '{TrDate, TrNo, TrManualRef, TrManualRef2, OrderNo, EntityID, Void_, Printed, Approved, PeriodID, Labor,
               Shift}',
             '{TrNo, TrManualRef, TrManualRef2, OrderNo, EntityID, Labor, Shift}',
             '{TrNo, TrManualRef, TrManualRef2, OrderNo, EntityID, Labor, Shift}'),
            ('MF_MCHTransHdr', 'true',
             '{TrDate, TrNo, TrManualRef, TrManualRef2, TrType, McID, EntityID, Void_, Printed, Approved, PeriodID,
               ShiftName}',
             '{TrNo, TrManualRef, TrManualRef2, TrType, McID, EntityID, ShiftName}',
             '{TrNo, TrManualRef, TrManualRef2, TrType, McID, EntityID, ShiftName}'),
            ('MF_OrderHdr', 'true', '{}', '{TrNo}', '{TrNo}'),
            ('MF_LabelHdr', 'true',
             '{RequestNo, NoRollJadi, NoRollAsal, ItemID, Process}',
             '{NoRollJadi, NoRollAsal, OrderNo, RequestNo, ItemID}',
             '{NoRollJadi, NoRollAsal, OrderNo, RequestNo, ItemID}'))
            l (Header, Shown, Sorted, Located, Searched)
    loop
        -- The key ends the order of every list.
        select string_agg(attname, ', ' order by k.place) into v_Key
        from pg_index, unnest(indkey) with ordinality k (attnum, place), pg_attribute
        where indrelid = ('DBA.' || v_List.Header)::regclass and indisprimary
          and attrelid = indrelid and pg_attribute.attnum = k.attnum;
        foreach v_Column in array v_List.Sorted loop
            execute format('create index on DBA.%s (%s, %s) where %s',
                           v_List.Header, v_Column, v_Key, v_List.Shown);
        end loop;
        foreach v_Column in array v_List.Located loop
            execute format('create index on DBA.%s (upper(%s), %s)', v_List.Header, v_Column, v_Key);
        end loop;
        foreach v_Column in array v_List.Searched loop
            -- A list of the whole table is read in the order of the index on capitals above.
            if v_List.Shown <> 'true' then
                execute format('create index on DBA.%s (upper(%s), %s) where %s',
                               v_List.Header, v_Column, v_Key, v_List.Shown);
            end if;
            execute format('create index on DBA.%s using gin (upper(%s) gin_trgm_ops) where %s',
                           v_List.Header, v_Column, v_List.Shown);
        end loop;
    end loop;
end
$$;

-- The posted mark and the totals of the inventory browses are sorted in a table of their own, each browse's rows apart,
-- so that posting and costing leave the header's indexes alone.
create index on DBA.INTransHdrFigures (Browse, Posted, SiteID, Sys);
create index on DBA.INTransHdrFigures (Browse, NetAmt, SiteID, Sys);
create index on DBA.INTransHdrFigures (Browse, ControlTotal, SiteID, Sys);
-- And so is the posted mark of the hours browse.
create index on DBA.MF_HATransHdrFigures (Posted, SiteID, Sys);

-- The workbench reads only what still waits, so finished documents cost it nothing: the marks of what waits lead
-- each index, and a page is found past the history by them. It starts from the headers: where some of the approvers
-- suffice, the others' rows stay open for good. The indexes are not partial on the marks, though that would keep them
-- small: the planner then prices fetching a page as if every header of the kind waited, and rather reads all history
-- by date.
create index on DBA.INTransHdr (TransCode, MfRet, Approved, Void_, Mf, TrDate, SiteID, Sys);
create index on DBA.MF_PRTransHdr (Approved, Void_, TrDate, SiteID, Sys);
create index on DBA.MF_OrderHdr (Approved, Void_, TrDate, SiteID, Sys);
create index on DBA.MF_HATransHdr (Approved, Void_, TrDate, SiteID, Sys);
create index on DBA.MF_MCHTransHdr (Approved, Void_, TrDate, SiteID, Sys);
create index on DBA.INItemInspectSheet (Approved, Void_, Date_, LaNo);
create index on DBA.INItemInspectSheet (Approved, Void_, OrderNo, LaNo);
-- The same for the other two headings of every list but the sheets', whose number is their key and whose reference is
-- above, so that a backlog of thousands is paged by its number or reference as quickly as by its date.
do $$
declare
    v_Column text;
    v_Header text;
begin
    foreach v_Column in array array['TrNo', 'TrManualRef'] loop
        execute format('create index on DBA.INTransHdr (TransCode, MfRet, Approved, Void_, Mf, %s, SiteID, Sys)',
                       v_Column);
        foreach v_Header in array array['MF_PRTransHdr', 'MF_OrderHdr', 'MF_HATransHdr', 'MF_MCHTransHdr'] loop
            execute format('create index on DBA.%s (Approved, Void_, %s, SiteID, Sys)', v_Header, v_Column);
        end loop;
    end loop;
end
$$;

-- An inventory header's marks depend on each other: other modules' documents, for one, are never
-- approved. Taken one by one they would make the planner expect thousands that wait.
create statistics DBA.INTransHdr_Marks (mcv)
    on Mf, TransCode, MfRet, Pos_, Approved, Posted, Void_ from DBA.INTransHdr;
