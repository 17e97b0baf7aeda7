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
create index on DBA.MF_OrderHdr (upper(TrNo) text_pattern_ops);
create index on DBA.MF_LabelHdr (upper(NoRollJadi) text_pattern_ops);

-- The workbench reads only what still waits, so finished documents cost it nothing.
create index on DBA.INTransHdr (TransCode, MfRet, TrDate, SiteID, Sys)
    where Approved = 0 and Void_ = 0 and Mf = 1;
create index on DBA.MF_PRTransHdr (TrDate, SiteID, Sys) where Approved = 0 and Void_ = 0;
create index on DBA.MF_OrderHdr (TrDate, SiteID, Sys) where Approved = 0 and Void_ = 0;
create index on DBA.MF_HATransHdr (TrDate, SiteID, Sys) where Approved = 0 and Void_ = 0;
create index on DBA.MF_MCHTransHdr (TrDate, SiteID, Sys) where Approved = 0 and Void_ = 0;
create index on DBA.INItemInspectSheet (Date_, LaNo) where Approved = 0 and Void_ = 0;

create index on DBA.INTransHdrApproval (ApproverID, SiteID, Sys) where Approved = 0;
create index on DBA.MF_PRTransHdrApproval (ApproverID, SiteID, Sys) where Approved = 0;
create index on DBA.MF_OrderHdrApproval (ApproverID, SiteID, Sys) where Approved = 0;
create index on DBA.MF_HATransHdrApproval (ApproverID, SiteID, Sys) where Approved = 0;
create index on DBA.MF_MCHTransHdrApproval (ApproverID, SiteID, Sys) where Approved = 0;
create index on DBA.INItemInspectSheetApproval (ApproverID, LaNo) where Approved = 0;
