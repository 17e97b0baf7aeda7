-- Indexes that keep the lists quick however many documents there are.

-- A browse pages by its sort column followed by the key, and under a locator by that column's
-- capitals; in the C locale the same index finds the prefix. It has an index for each of its own
-- columns that "Sort By" offers, and for the order's number. Any other heading sorts by reading
-- every row.
--
-- The three inventory browses share a table. Where a column would keep their rows apart, each has
-- an index on its own rows only, so as not to wade through the others'.
do $$
declare
    v_List record;
    v_Column text;
begin
    for v_List in
        select * from (values
            ('INTransHdr', 'Mf = 1 and (TransCode = 6 or TransCode = 5 and Pos_ = 1)',
             '{TrDate, TrNo, TrManualRef, TrManualRef2, OrderNo}'::text[], '{}'::text[]),
            ('INTransHdr', 'Mf = 1 and TransCode = 5 and Pos_ = 0',
             '{TrDate, TrNo, TrManualRef, TrManualRef2, OrderNo}', '{}'),
            ('INTransHdr', 'Mf = 3', '{TrDate, TrNo, TrManualRef}', '{}'),
            ('INTransHdr', 'true',
             '{EntityID, Void_, Printed}', '{TrNo, TrManualRef, TrManualRef2, OrderNo, EntityID}'),
            ('MF_HATransHdr', 'true',
             '{TrDate, TrNo, TrManualRef, OrderNo, EntityID, Void_, Printed}',
             '{TrNo, TrManualRef, OrderNo, EntityID}'),
            ('MF_MCHTransHdr', 'true',
             '{TrDate, TrNo, TrManualRef, TrType, McID, EntityID, Void_, Printed}',
             '{TrNo, TrManualRef, TrType, McID, EntityID}'),
            ('MF_OrderHdr', 'true', '{}', '{TrNo}'),
            ('MF_LabelHdr', 'true', '{}', '{NoRollJadi, OrderNo, RequestNo}'))
            l (Header, Shown, Sorted, Located)
    loop
        foreach v_Column in array v_List.Sorted loop
            execute format('create index on DBA.%s (%s, SiteID, Sys) where %s',
                           v_List.Header, v_Column, v_List.Shown);
        end loop;
        foreach v_Column in array v_List.Located loop
            execute format('create index on DBA.%s (upper(%s), SiteID, Sys)',
                           v_List.Header, v_Column);
        end loop;
    end loop;
end
$$;

-- The workbench reads only what still waits, so finished documents cost it nothing. It starts from
-- the headers: where some of the approvers suffice, the others' rows stay open for good.
create index on DBA.INTransHdr (TransCode, MfRet, TrDate, SiteID, Sys)
    where Approved = 0 and Void_ = 0 and Mf = 1;
create index on DBA.MF_PRTransHdr (TrDate, SiteID, Sys) where Approved = 0 and Void_ = 0;
create index on DBA.MF_OrderHdr (TrDate, SiteID, Sys) where Approved = 0 and Void_ = 0;
create index on DBA.MF_HATransHdr (TrDate, SiteID, Sys) where Approved = 0 and Void_ = 0;
create index on DBA.MF_MCHTransHdr (TrDate, SiteID, Sys) where Approved = 0 and Void_ = 0;
create index on DBA.INItemInspectSheet (Date_, LaNo) where Approved = 0 and Void_ = 0;

-- An inventory header's marks depend on each other: other modules' documents, for one, are never
-- approved. Taken one by one they would make the planner expect thousands that wait.
create statistics DBA.INTransHdr_Marks (mcv)
    on Mf, TransCode, MfRet, Pos_, Approved, Posted, Void_ from DBA.INTransHdr;
