-- Closing and reopening production orders.

-- The live documents of each order: not void, and with a line that reports to it. One is settled when it has nothing
-- more to put into work in process: once it is posted, or always if it is machine usage or a transfer.
create view DBA.OrderDocument as
select OrderNo, Approved, Posted = 1 or TransCode = 20 Settled,
       TransCode = 6 IsIssue, TransCode = 5 and Pos_ = 0 IsReceipt
from DBA.INTransHdr h
where Mf = 1 and Void_ = 0 and exists (select from DBA.INTransDtl d where (d.SiteID, d.Sys) = (h.SiteID, h.Sys))
union all
select d.ROTNo, h.Approved, h.Posted = 1, false, false
from DBA.INTransDtl d join DBA.INTransHdr h using (SiteID, Sys) where h.Mf = 3 and h.Void_ = 0
union all
select OrderNo, Approved, Posted = 1, false, false
from DBA.MF_HATransHdr h
where Void_ = 0 and exists (select from DBA.MF_HATransDtl d where (d.SiteID, d.Sys) = (h.SiteID, h.Sys))
union all
select d.OrderNo, h.Approved, true, false, false
from DBA.MF_MCHTransDtl d join DBA.MF_MCHTransHdr h using (SiteID, Sys) where h.Void_ = 0;

-- Closes (mode 1) or reopens (mode 0) the production orders within a range of requests and of numbers, and returns how
-- many it changed. Closing takes approved orders of status 4 whose live documents are all approved and, unless
-- p_Ignore is 1, include an issue and a receipt. Reopening takes those of status 5 whose ledger period is still open.
-- The last argument is the login, which the orders take from the connection.
create function DBA.MF_ClosePO(p_Request1 text, p_Request2 text, p_Order1 text, p_Order2 text, p_Mode integer,
                               p_Date date, p_Ignore integer, text) returns integer
language plpgsql security definer set search_path from current as $$
declare
    v_Orders text[];
    v_Changed integer;
begin
    perform RequireRight('MF_ClosePO', case when p_Mode = 1 then 'Close' else 'Reopen' end);
    perform RequireRight('MF_ClosePO', 'Ignore') where p_Mode = 1 and p_Ignore = 1;
    if p_Mode = 1 and not exists (select from QZPeriod where p_Date between StartDate and EndDate and Status = 0) then
        perform Refuse('PeriodClosed', coalesce(to_char(p_Date, 'DD-MM-YYYY'), 'the closing date'));
    end if;
    v_Orders := array(select TrNo from MF_OrderHdr
                      where TrManualRef2 between p_Request1 and p_Request2 and TrNo between p_Order1 and p_Order2
                        and TransCode = 1 and Approved = 1 and Void_ = 0
                        and Status = case p_Mode when 1 then 4 else 5 end
                      order by TrNo for no key update);

    if p_Mode = 1 then
        update MF_OrderHdr o set Status = 5, Date_Closed = p_Date, Changed_by = left(CurrentLogin(), 12)
        where o.TrNo = any (v_Orders)
          and (select count(*) filter (where d.Approved = 0) = 0
                      and (p_Ignore = 1 or bool_or(d.IsIssue) and bool_or(d.IsReceipt))
               from OrderDocument d where d.OrderNo = o.TrNo);
    else
        update MF_OrderHdr o set Status = 4, Date_Closed = null, Changed_by = left(CurrentLogin(), 12)
        where o.TrNo = any (v_Orders)
          and not exists (select from QZPeriod where o.Date_Closed between StartDate and EndDate and GL_Status <> 0);
    end if;
    get diagnostics v_Changed = row_count;
    return v_Changed;
end
$$;
