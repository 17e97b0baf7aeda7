-- Who works in the demo plant, who approves what, and the transaction types.

select AddLogin('ADMIN', 'Alex Admin', 3), AddLogin('CLERK', 'Casey Clerk'), AddLogin('FOREMAN', 'Frankie Foreman'),
       AddLogin('MANAGER', 'Morgan Manager', 2), AddLogin('VIEWER', 'Val Viewer');

insert into QZAPPROVALSET values
    ('PLAIN', 'The manager'), ('SEQ', 'Foreman, then manager'), ('GROUP', 'Shop floor, then office'),
    ('ANY', 'Any one of the team'), ('AMOUNT', 'Foreman; the manager too from 1,000');
insert into QZAPPROVALSETDTL (ApprovalSetID, FromAmount, Sequential, Partial, Minimal, Group_) values
    ('PLAIN', 0, 0, 0, 0, 0), ('SEQ', 0, 1, 0, 0, 0), ('GROUP', 0, 1, 0, 0, 1), ('ANY', 0, 0, 1, 1, 0),
    ('AMOUNT', 0, 0, 0, 0, 0), ('AMOUNT', 1000, 1, 0, 0, 0);
insert into QZApprover (PK, ApproverNo, ApproverID, GroupNo)
select PK, ApproverNo, ApproverID, Group_ * (ApproverNo + 1) / 2
from QZAPPROVALSETDTL
join (values ('PLAIN', 0, '{MANAGER}'), ('SEQ', 0, '{FOREMAN,MANAGER}'), ('GROUP', 0, '{CLERK,FOREMAN,MANAGER,ADMIN}'),
             ('ANY', 0, '{CLERK,FOREMAN,MANAGER,ADMIN}'),
             ('AMOUNT', 0, '{FOREMAN}'), ('AMOUNT', 1000, '{FOREMAN,MANAGER}'))
    s (ApprovalSetID, FromAmount, Approvers) using (ApprovalSetID, FromAmount)
cross join unnest(Approvers::text[]) with ordinality a (ApproverID, ApproverNo);

insert into QZTRTYPE (TrType, Description, TransCode, UseMF, ApprovalSetID, WCID, SiteID, EntityID, XRType, XRTypeTax)
select *, 'MAIN', 'PACK', 'COM', 'TAX' from (values
    ('IM', 'Material issue', 6, 1, 'SEQ', '1'),
    ('IMA', 'Issue, approved by amount', 6, 1, 'AMOUNT', '1'),
    ('IMB', 'Backflush issue', 6, 1, 'ANY', '1'),
    ('IMG', 'Issue, approved by groups', 6, 1, 'GROUP', '1'),
    ('IMH', 'Issue, numbered by hand', 6, 1, 'ANY', '1'),
    ('IMP', 'Issue to a project', 6, 1, 'PLAIN', '1'),
    ('IMQ', 'Quick issue', 6, 1, 'ANY', '1'),
    ('QI', 'Receipt inspection', 6, 1, 'ANY', '5'),
    ('FG', 'Finished-goods receipt', 5, 1, 'ANY', '5'),
    ('TR', 'Transfer to production', 20, 1, 'PLAIN', null),
    ('RT', 'Return to warehouse', 20, 1, 'PLAIN', null),
    ('QT', 'Release from quality hold', 20, 0, null, null),
    ('GI', 'Goods in', 5, 0, null, null),
    ('SH', 'Shipment', 6, 0, null, null)) t;
update QZTRTYPE set ManualNo = '1' where TrType = 'IMH';
update QZTRTYPE set UseProject = 1 where TrType = 'IMP';

insert into MF_TrType (TrType, TRNAME, TransCode, ApprovalSetID, WCID, SiteID, EntityID)
select *, 'MAIN', 'PACK' from (values
    ('PO', 'Production order', 1, 'PLAIN', null),
    ('POB', 'Production order with backflush', 1, 'PLAIN', null),
    ('SV', 'Service order', 2, 'PLAIN', null),
    ('PR', 'Production request', 3, 'PLAIN', null),
    ('HA', 'Hours', 4, 'ANY', null),
    ('HAS', 'Hours, approved in turn', 4, 'SEQ', null),
    ('MB', 'Bag making', 5, 'ANY', '5'),
    ('MP', 'Printing', 5, 'ANY', '1'),
    ('MS', 'Slitting', 5, 'ANY', '4'),
    ('LAB', 'Laboratory check', 6, 'PLAIN', null),
    ('LQC', 'Goods-in check with release', 6, 'PLAIN', null)) t;
update MF_TrType set Backflush = 1 where TrType = 'POB';
update MF_TrType set UseLines = 1 where TrType = 'PR';
update MF_TrType set UseProject = 1 where TrType = 'HAS';
update MF_TrType set Rcp_Create = 'FG', Issue_Create = 'IMB', HA_Create = 'HA' where TransCode = 5;
update MF_TrType set QCTransfer = 1, TransferType = 'QT', QCPassedLocationID = 'STORE' where TrType = 'LQC';

update QZUsers set SiteID = 'MAIN', EntityID = 'PACK', SiteID1 = 'MAIN', SiteID2 = 'NORTH', Entity1 = 'PACK',
                   Entity2 = 'TRADE', Period1 = 1, Period2 = 999, INTrType = 'IM';
update QZUsers set UserGroup = 'CHANGENO' where LoginID = 'MANAGER';
update QZUsers set ImmediateApprove = 1 where LoginID = 'ADMIN';

insert into QZTrTypeUsers select TrType, LoginID from QZTRTYPE, QZUsers where UseMF = 1;
insert into MF_TrTypeUsers select TrType, LoginID from MF_TrType, QZUsers;
insert into GLBATCHUSERS select BatchID, LoginID from GLBATCH, QZUsers
where BatchID <> 'HISTORY' and LoginID in ('ADMIN', 'CLERK', 'MANAGER');

-- What each login is granted of every key's rights. A right that begins with "Restrict" takes something away, so only
-- the viewer holds those. The viewer opens the browses and the workbench and none of the menu's processes.
insert into SEC (LoginID, AccessKey, Mask)
select LoginID, AccessKey, coalesce(sum(1 << (Position - 1)::integer) filter (where Granted), 0)
from AccessRight r
cross join (select LoginID from QZUsers) u
cross join lateral (values (case
    when r.Name like 'Restrict%' then LoginID = 'VIEWER'
    when LoginID in ('ADMIN', 'MANAGER') then true
    when AccessKey in ('PClosePO', 'PReopenPO', 'Variance Allocation', 'MF_BatchPost', 'MF_BatchUnpost',
                       'CalcVarianceAllocation', 'RecalculateOrderCostAct') then false
    when LoginID = 'CLERK' then true
    when LoginID = 'FOREMAN' then r.Name <> 'Post/Unpost'
    else r.Name = 'Access' and AccessKey like 'T%'
end)) g (Granted)
group by LoginID, AccessKey;
