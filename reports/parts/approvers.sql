-- The approval rows "a" of the document.
select a.ApproverNo as approver_no, a.ApproverID as approver_id, u.Name as approver_name,
       nullif(a.GroupNo, 0) as approver_group, nullif(a.Approved, 0) as has_approved,
       a.ApprovedDate as "approved_on d6-"
from a
join QZUsers u on u.LoginID = a.ApproverID
where a.SiteID = :SiteID and a.Sys = :Sys
order by a.ApproverNo
