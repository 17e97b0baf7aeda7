-- Indexes that keep the lists quick however many documents there are.

-- A browse pages by its sort column followed by the key, and locates by a prefix in any letter
-- case. The three inventory browses share a table, so each has indexes on its own rows only.
do $$
declare
    v_Browse record;
    v_Columns text;
begin
    for v_Browse in
        select * from (values
            ('INTransHdr', 'Mf = 1 and (TransCode = 6 or TransCode = 5 and Pos_ = 1)'),
            ('INTransHdr', 'Mf = 1 and TransCode = 5 and Pos_ = 0'),
            ('INTransHdr', 'Mf = 3'),
            ('MF_HATransHdr', 'true'),
            ('MF_MCHTransHdr', 'true')) b (Header, Shown)
    loop
        foreach v_Columns in array
            array['TrDate, SiteID, Sys', 'TrNo, SiteID, Sys', 'upper(TrNo) text_pattern_ops']
        loop
            execute format('create index on DBA.%s (%s) where %s',
                           v_Browse.Header, v_Columns, v_Browse.Shown);
        end loop;
    end loop;
end
$$;
-- The planner learns nothing about an expression from an index on some of the rows.
create statistics DBA.INTransHdr_Located on (upper(TrNo)) from DBA.INTransHdr;
create index on DBA.MF_OrderHdr (upper(TrNo) text_pattern_ops);
create index on DBA.MF_LabelHdr (upper(NoRollJadi) text_pattern_ops);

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
