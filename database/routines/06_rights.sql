-- Who may do what. A window asks the rights kit whether to offer a button; the routine behind the button asks the same
-- masks in SEC before it does anything, so that a login with psql or a spreadsheet gets no further than in a window.

-- The rights of every key, in the order of their bits: right k is bit k - 1 of a mask. The windows offer the same
-- lists to the rights editor, and the menu's own keys are here too.
create table DBA.AccessRight (
    AccessKey varchar(50) not null,
    Position smallint not null check (Position between 1 and 32),
    Name text not null check (Name <> ''),
    primary key (AccessKey, Position),
    unique (AccessKey, Name)
);
comment on table DBA.AccessRight is 'The rights of each key, by the bit that grants them.';
grant select on DBA.AccessRight to :"login_group";

insert into DBA.AccessRight (AccessKey, Position, Name)
select AccessKey, Position, Name
from (values
    ('TMaterialIssue', 'Access|Insert|Change|Delete|Post/Unpost||Print|Reprint|Void|Restrict ChangeNo|TotalCost|'
                       'Approve|Print2|Print3|Print4|Print5|Preview'),
    ('FMaterialIssue', 'Access|Insert|Change|Delete||ExtraField|Entity ID|Immediate|Trdate|Qty Exception App.|COGS|'
                       'ExtraField1|ExtraField2|ExtraField3|ExtraField4|ExtraField5|ExtraField6||Remarks|'
                       'Insert Remarks|Change Remarks|Delete Remarks|Restrict IM as RFG'),
    ('FMaterialIssueDtl', 'Access|Restrict  Item Plan|Extra Field|Extra Fields Btn|Additional Remarks|Insert Remarks|'
                          'Change Remarks|Delete Remarks'),
    ('TProductReceipt', 'Access|Insert|Change|Delete|Post/Unpost||Print|Reprint|Void|Restrict ChangeNo|TotalCost|'
                        'Approve|Print2|Print3|Print4|Print5|LotRefRemarks|Preview'),
    ('FProductReceipt', 'Access|Insert|Change|Delete||ExtraField|Entity ID|Immediate|TrDate|ExtraField1|ExtraField2|'
                        'ExtraField3|ExtraField4|ExtraField5|ExtraField6'),
    ('FProductReceiptDtl', 'Access|Extra Field|Extra Fields Btn'),
    ('TInspectionReceive', 'Access|Insert|Change|Delete|Post/Unpost||Print|Reprint|Void|Restrict ChangeNo|TotalCost|'
                           'Approve|Print2|Print3|Print4|Print5|Preview'),
    ('FInspectionReceive', 'Access|Insert|Change|Delete||ExtraField|Entity ID|Immediate|Trdate|ExtraField1|ExtraField2|'
                           'ExtraField3|ExtraField4|ExtraField5|ExtraField6'),
    ('FInspectionReceiveDtl', 'Access|Extra Field|Extra Fields Btn'),
    ('TMachineUsed', 'Access|Insert|Change|Delete||Void|Print|Reprint|Approve|Print2|Print3|Print4|Print5|Preview|'
                     'Restrict ChangeNo'),
    ('FMachineUsed', 'Access|Insert|Change|Delete||Immediate|Trdate|PrintLabel|Restrict Labor ID'),
    ('FMachineUsedDtl', 'Access|PrintLabel|Restrict Ord. by Mch|Restrict Back flush|Qty|Rejected Qty|ExtraFields|'
                        'ExtraFields1|ExtraFields2|ExtraFields3|ExtraFields4|ExtraFields5|ExtraFields6|'
                        'Additional Remarks|Insert Remarks|Change Remarks|Delete Remarks'),
    ('FPrintLabel', 'Access|LabelWIP|LabelFG|LabelBox'),
    ('TPrintLabel', 'Access|PrintLabelWIP|PrintLabelFG|PrintLabelBox'),
    ('TPrintLabel2', 'Access|Delete|LabelWIP|LabelFG|LabelBox'),
    ('THoursAccounting', 'Access|Insert|Change|Delete|Post/Unpost||Print|Reprint|Void|Restrict ChangeNo||Approve|'
                         'Print2|Print3|Print4|Print5|Preview'),
    ('fHoursAccounting', 'Access|Insert|Change|Delete||Immediate|Trdate'),
    ('FHoursAccountingDtl', 'Access'),
    ('PClosePO', 'Access|Restrict Ignore'),
    ('PReopenPO', 'Access'),
    ('Variance Allocation', 'Access|Post/Unpost'),
    ('TINApproval', 'Access|Approve|ApproveAll|ApprovePR|ApproveAllPR|ApprovePO|ApproveAllPO|ApproveHA|ApproveAllHA|'
                    'ApproveMCH|ApproveAllMCH|ApproveINIIS|ApproveAllINIIS'),
    -- The menu's processes, which have no rights of their own in their windows.
    ('MF_BatchPost', 'Access'),
    ('MF_BatchUnpost', 'Access'),
    ('CalcVarianceAllocation', 'Access'),
    ('RecalculateOrderCostAct', 'Access')) k (AccessKey, Rights)
cross join string_to_table(Rights, '|') with ordinality r (Name, Position)
where Name <> '';

-- What each guarded routine asks, and of which key. Kind tells apart the documents or uses of one routine. A routine
-- with several rows for the same kind is allowed by any of them: a row may be marked from the browse, the form, the
-- workbench or Approve All. How the right counts:
--   Granted        the login holds it.
--   NotRestricted  the login does not hold it, or is a supervisor ("Restrict" rights take something away).
--   ChangeNo       the login is a supervisor, or of the group CHANGENO without holding it.
create table DBA.GuardedAction (
    Action text not null,
    Kind text not null default '',
    AccessKey varchar(50) not null,
    RightName text not null,
    Rule text not null default 'Granted' check (Rule in ('Granted', 'NotRestricted', 'ChangeNo')),
    Doing text not null,
    primary key (Action, Kind, AccessKey, RightName),
    foreign key (AccessKey, RightName) references DBA.AccessRight (AccessKey, Name)
);
comment on table DBA.GuardedAction is 'The key and right that each guarded routine asks for.';
grant select on DBA.GuardedAction to :"login_group";

insert into DBA.GuardedAction (Action, Kind, AccessKey, RightName, Rule, Doing) values
    ('MF_Posting', 'Issue', 'TMaterialIssue', 'Post/Unpost', 'Granted', 'post material issues'),
    ('MF_Posting', 'Receipt', 'TProductReceipt', 'Post/Unpost', 'Granted', 'post product receipts'),
    ('MF_Posting', 'Inspection', 'TInspectionReceive', 'Post/Unpost', 'Granted', 'post receipt inspections'),
    ('MF_Posting', 'Transfer', 'MF_BatchPost', 'Access', 'Granted', 'post transfers'),
    ('MF_HAPosting', '', 'THoursAccounting', 'Post/Unpost', 'Granted', 'post hours'),
    ('MF_OrderPosting', '', 'MF_BatchPost', 'Access', 'Granted', 'post production orders'),
    ('MF_UnPosting', 'Issue', 'TMaterialIssue', 'Post/Unpost', 'Granted', 'unpost material issues'),
    ('MF_UnPosting', 'Receipt', 'TProductReceipt', 'Post/Unpost', 'Granted', 'unpost product receipts'),
    ('MF_UnPosting', 'Inspection', 'TInspectionReceive', 'Post/Unpost', 'Granted', 'unpost receipt inspections'),
    ('MF_UnPosting', 'Transfer', 'MF_BatchUnpost', 'Access', 'Granted', 'unpost transfers'),
    ('MF_UnPosting', 'Hours', 'THoursAccounting', 'Post/Unpost', 'Granted', 'unpost hours'),
    ('MF_UnPosting', 'Order', 'MF_BatchUnpost', 'Access', 'Granted', 'unpost production orders'),

    ('MF_BatchPostDC', '', 'MF_BatchPost', 'Access', 'Granted', 'post in batches'),
    ('MF_BatchPostTransfer', '', 'MF_BatchPost', 'Access', 'Granted', 'post in batches'),
    ('MF_BatchPostHoursAcc', '', 'MF_BatchPost', 'Access', 'Granted', 'post in batches'),
    ('MF_BatchPostProdOrder', '', 'MF_BatchPost', 'Access', 'Granted', 'post in batches'),
    ('MF_BatchUnPostDC', '', 'MF_BatchUnpost', 'Access', 'Granted', 'unpost in batches'),
    ('MF_BatchUnpostTransfer', '', 'MF_BatchUnpost', 'Access', 'Granted', 'unpost in batches'),
    ('MF_BatchUnPostHoursAcc', '', 'MF_BatchUnpost', 'Access', 'Granted', 'unpost in batches'),
    ('MF_BatchUnPostProdOrder', '', 'MF_BatchUnpost', 'Access', 'Granted', 'unpost in batches'),

    ('IN_Void', 'Issue', 'TMaterialIssue', 'Void', 'Granted', 'void material issues'),
    ('IN_Void', 'Receipt', 'TProductReceipt', 'Void', 'Granted', 'void product receipts'),
    ('IN_Void', 'Inspection', 'TInspectionReceive', 'Void', 'Granted', 'void receipt inspections'),
    ('IN_Void', 'Made', 'TMachineUsed', 'Void', 'Granted', 'void machine usage'),
    ('MF_INVoid', 'Issue', 'TMaterialIssue', 'Void', 'Granted', 'void material issues'),
    ('MF_INVoid', 'Receipt', 'TProductReceipt', 'Void', 'Granted', 'void product receipts'),
    ('MF_INVoid', 'Inspection', 'TInspectionReceive', 'Void', 'Granted', 'void receipt inspections'),
    ('MF_INVoid', 'Made', 'TMachineUsed', 'Void', 'Granted', 'void machine usage'),
    ('MF_HAVoid', '', 'THoursAccounting', 'Void', 'Granted', 'void hours'),
    ('MF_HAVoid', 'Made', 'TMachineUsed', 'Void', 'Granted', 'void machine usage'),
    ('MF_MCHVoid', '', 'TMachineUsed', 'Void', 'Granted', 'void machine usage'),

    ('MF_MCHChangeTrno', '', 'TMachineUsed', 'Restrict ChangeNo', 'ChangeNo', 'change the numbers of machine usage'),

    ('MF_ChangeLotRef', '', 'TProductReceipt', 'LotRefRemarks', 'Granted', 'change the lots of approved receipts'),

    ('MF_ClosePO', 'Close', 'PClosePO', 'Access', 'Granted', 'close production orders'),
    ('MF_ClosePO', 'Ignore', 'PClosePO', 'Restrict Ignore', 'NotRestricted',
     'close production orders that lack an issue or a receipt'),
    ('MF_ClosePO', 'Reopen', 'PReopenPO', 'Access', 'Granted', 'reopen production orders'),

    ('MF_OrderVarianceAllocation', '', 'CalcVarianceAllocation', 'Access', 'Granted', 'calculate the variance'),
    ('MF_VarAllocationPost', '', 'Variance Allocation', 'Post/Unpost', 'Granted', 'post the variance allocation'),
    ('MF_VarAllocationUnPost', '', 'Variance Allocation', 'Post/Unpost', 'Granted', 'unpost the variance allocation'),
    ('MF_RecalcOrderAct', '', 'RecalculateOrderCostAct', 'Access', 'Granted', 'recalculate the actual cost of orders'),

    ('MF_IN_ApproveAll', '', 'TINApproval', 'ApproveAll', 'Granted', 'approve all'),
    ('MF_PR_ApproveAll', '', 'TINApproval', 'ApproveAllPR', 'Granted', 'approve all production requests'),
    ('MF_PO_ApproveAll', '', 'TINApproval', 'ApproveAllPO', 'Granted', 'approve all production orders'),
    ('MF_HA_ApproveAll', '', 'TINApproval', 'ApproveAllHA', 'Granted', 'approve all hours'),
    ('MF_MCH_ApproveAll', '', 'TINApproval', 'ApproveAllMCH', 'Granted', 'approve all machine usage'),
    ('MF_INIIS_ApproveAll', '', 'TINApproval', 'ApproveAllINIIS', 'Granted', 'approve all inspection sheets');

-- Marking or clearing one's own approval row, which the browse, the form's approval tab (and its Immediate Approve), the
-- workbench and Approve All do. MF_MCHApproveImpact follows every approval of machine usage.
insert into DBA.GuardedAction (Action, Kind, AccessKey, RightName, Doing)
select Action, Kind, AccessKey, RightName, 'approve ' || Noun
from (values
    ('Issue', 'material issues', '{TMaterialIssue Approve, FMaterialIssue Access, TINApproval Approve, TINApproval ApproveAll}'),
    ('Receipt', 'product receipts', '{TProductReceipt Approve, FProductReceipt Access, TINApproval Approve, TINApproval ApproveAll}'),
    ('Inspection', 'receipt inspections',
     '{TInspectionReceive Approve, FInspectionReceive Access, TINApproval Approve, TINApproval ApproveAll}'),
    ('Transfer', 'transfers and returns', '{TINApproval Approve, TINApproval ApproveAll}'),
    ('Request', 'production requests', '{TINApproval ApprovePR, TINApproval ApproveAllPR}'),
    ('Order', 'production orders', '{TINApproval ApprovePO, TINApproval ApproveAllPO}'),
    ('Hours', 'hours', '{THoursAccounting Approve, fHoursAccounting Access, TINApproval ApproveHA, TINApproval ApproveAllHA}'),
    ('MachineUsage', 'machine usage',
     '{TMachineUsed Approve, FMachineUsed Access, TINApproval ApproveMCH, TINApproval ApproveAllMCH}'),
    ('Sheet', 'inspection sheets', '{TINApproval ApproveINIIS, TINApproval ApproveAllINIIS}')) k (Kind, Noun, Rights)
cross join unnest(Rights::text[]) r (KeyAndRight)
cross join lateral (values (split_part(KeyAndRight, ' ', 1), substr(KeyAndRight, length(split_part(KeyAndRight, ' ', 1)) + 2)))
    s (AccessKey, RightName)
cross join (values ('approve'), ('MF_MCHApproveImpact')) a (Action)
where Action = 'approve' or Kind = 'MachineUsage';

-- Which rights govern an inventory document: those of the issues, receipts, inspections or transfers. Null for one
-- that does not exist or belongs to the host's other modules, whose rights are not kept here.
create function DBA.InventoryKindOf(p_TransCode integer, p_Mf integer, p_Pos integer) returns text
language sql immutable
return case when p_TransCode = 20 then 'Transfer'
            when p_Mf = 3 then 'Inspection'
            when p_Mf = 1 and (p_TransCode = 6 or p_Pos = 1) then 'Issue'
            when p_Mf = 1 and p_TransCode = 5 then 'Receipt' end;

create function DBA.InventoryKind(p_SiteID text, p_Sys integer) returns text
language sql stable as $$
    select InventoryKindOf(TransCode, Mf, Pos_) from INTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys)
$$;

-- The kind of an approval table's document, as GuardedAction names it.
create function DBA.ApprovalKind(p_Kind text, p_SiteID text, p_Sys integer) returns text
language sql stable
return case p_Kind when 'IN' then DBA.InventoryKind(p_SiteID, p_Sys) when 'MFR' then 'Request' when 'MFO' then 'Order'
                   when 'MFH' then 'Hours' when 'MFM' then 'MachineUsage' when 'INI' then 'Sheet' end;

-- The kind whose rights govern a document of the windows' kinds IN, MFH or MFM.
create function DBA.DocumentRightsKind(p_Kind text, p_SiteID text, p_Sys integer) returns text
language sql stable
return case p_Kind when 'IN' then DBA.InventoryKind(p_SiteID, p_Sys) when 'MFH' then 'Hours' when 'MFM' then 'MachineUsage' end;

-- Whether a document of machine usage was made, which is then voided with it and by its right.
create function DBA.MadeByMachineUsage(p_Kind text, p_SiteID text, p_Sys integer) returns boolean
language plpgsql stable as $$
begin
    return exists (select from MadeDocument where (Kind, MadeSiteID, MadeSys) = (p_Kind, p_SiteID, p_Sys));
end
$$;

-- The kind under which a document is voided: one that machine usage made goes with it, under the right to void that.
-- The documents of the host's other modules, transfers and returns among them, are voided there: no login voids them
-- here.
create function DBA.VoidKind(p_Kind text, p_SiteID text, p_Sys integer) returns text
language plpgsql stable as $$
declare
    v_Kind text := '';
begin
    if MadeByMachineUsage(p_Kind, p_SiteID, p_Sys) then
        return 'Made';
    end if;
    if p_Kind = 'IN' then
        v_Kind := InventoryKind(p_SiteID, p_Sys);
        if (v_Kind is null or v_Kind = 'Transfer') and not IsOwner()
           and exists (select from INTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys)) then
            perform Refuse('OtherModule', (select TrNo from INTransHdr where (SiteID, Sys) = (p_SiteID, p_Sys)));
        end if;
    end if;
    return v_Kind;
end
$$;

-- Whether the login at work may do an action of the map. One that the map does not know is never allowed. The owner,
-- who loads data on everybody's behalf, may do everything.
create function DBA.Allowed(p_Action text, p_Kind text default '') returns boolean
language plpgsql stable security definer set search_path from current as $$
declare
    v_Login constant text := CurrentLogin();
begin
    return IsOwner() or exists (
        select from GuardedAction g
        join AccessRight r using (AccessKey)
        left join SEC s on (s.LoginID, s.AccessKey) = (v_Login, g.AccessKey)
        cross join lateral (values (coalesce(s.Mask, 0) >> (r.Position - 1) & 1 = 1)) h (Held)
        where (g.Action, g.Kind) = (p_Action, coalesce(p_Kind, '')) and r.Name = g.RightName
          and case g.Rule
              when 'Granted' then Held
              when 'NotRestricted' then not Held or IsSupervisor()
              when 'ChangeNo' then IsSupervisor() or not Held and exists (
                  select from QZUsers where LoginID = v_Login and upper(UserGroup) = 'CHANGENO')
              end);
end
$$;

-- Refuses an action that the login's rights do not allow, naming the right that it needs. A null kind is a document
-- that is not there or not this module's; the routine's own checks then say why it cannot go on.
create function DBA.RequireRight(p_Action text, p_Kind text default '') returns void
language plpgsql stable security definer set search_path from current as $$
declare
    v_Needed GuardedAction;
begin
    if p_Kind is not null and not Allowed(p_Action, p_Kind) then
        select * into v_Needed from GuardedAction where (Action, Kind) = (p_Action, coalesce(p_Kind, ''))
        order by AccessKey <> 'TINApproval' desc, AccessKey, RightName limit 1;
        perform Refuse('NoRight', coalesce(v_Needed.Doing, p_Action),
                       case when v_Needed.Action is null then 'No right allows it.'
                            when v_Needed.Rule = 'Granted'
                            then format('It needs the right "%s" of %s.', v_Needed.RightName, v_Needed.AccessKey)
                            when v_Needed.Rule = 'NotRestricted'
                            then format('The right "%s" of %s holds it back.', v_Needed.RightName, v_Needed.AccessKey)
                            else format('It needs the group CHANGENO, without the right "%s" of %s.',
                                        v_Needed.RightName, v_Needed.AccessKey) end);
    end if;
end
$$;

-- Writing documents by SQL, as the windows write them: headers under the browse's Insert, Change and Delete, lines under
-- those of the header form. A document whose number is still provisional is being entered, so its header is also the
-- Insert right's to change or drop, and a line that is being typed is the Insert right's to change. Lines are also
-- changed and removed when their header is saved or switched, which the browse's Change and Delete allow.
insert into DBA.GuardedAction (Action, Kind, AccessKey, RightName, Rule, Doing)
select a.Action, k.Kind, case a.Form when 'T' then k.Browse else k.Form end, a.RightName, a.Rule,
       a.Doing || ' ' || k.Noun
from (values
    ('Issue', 'TMaterialIssue', 'FMaterialIssue', 'material issues'),
    ('Receipt', 'TProductReceipt', 'FProductReceipt', 'product receipts'),
    ('Inspection', 'TInspectionReceive', 'FInspectionReceive', 'receipt inspections'),
    ('Hours', 'THoursAccounting', 'fHoursAccounting', 'hours'),
    ('MachineUsage', 'TMachineUsed', 'FMachineUsed', 'machine usage')) k (Kind, Browse, Form, Noun)
cross join (values
    ('insert document', 'T', 'Insert', 'Granted', 'enter'),
    ('change document', 'T', 'Change', 'Granted', 'change'),
    ('change new document', 'T', 'Insert', 'Granted', 'change'),
    ('change new document', 'T', 'Change', 'Granted', 'change'),
    ('delete document', 'T', 'Delete', 'Granted', 'delete'),
    ('delete new document', 'T', 'Insert', 'Granted', 'delete'),
    ('delete new document', 'T', 'Delete', 'Granted', 'delete'),
    ('renumber', 'T', 'Restrict ChangeNo', 'ChangeNo', 'change the numbers of'),
    ('insert line', 'F', 'Insert', 'Granted', 'add lines to'),
    ('change line', 'F', 'Insert', 'Granted', 'change the lines of'),
    ('change line', 'F', 'Change', 'Granted', 'change the lines of'),
    ('change line', 'T', 'Change', 'Granted', 'change the lines of'),
    ('delete line', 'F', 'Insert', 'Granted', 'remove lines of'),
    ('delete line', 'F', 'Change', 'Granted', 'remove lines of'),
    ('delete line', 'F', 'Delete', 'Granted', 'remove lines of'),
    ('delete line', 'T', 'Delete', 'Granted', 'remove lines of')) a (Action, Form, RightName, Rule, Doing)
-- Machine usage is renumbered by MF_MCHChangeTrno alone.
where not (k.Kind = 'MachineUsage' and a.Action = 'renumber');

-- Routines that a login calls from the windows, and that write, ask the rights of the window that calls them.
insert into DBA.GuardedAction (Action, Kind, AccessKey, RightName, Doing)
select a.Action, k.Kind, case a.Form when 'T' then k.Browse else k.Form end, a.RightName, a.Doing || ' ' || k.Noun
from (values
    ('Issue', 'TMaterialIssue', 'FMaterialIssue', 'material issues', 'IN'),
    ('Receipt', 'TProductReceipt', 'FProductReceipt', 'product receipts', 'IN'),
    ('Inspection', 'TInspectionReceive', 'FInspectionReceive', 'receipt inspections', 'IN'),
    ('Hours', 'THoursAccounting', 'fHoursAccounting', 'hours', 'MFH'),
    ('MachineUsage', 'TMachineUsed', 'FMachineUsed', 'machine usage', 'MFM')) k (Kind, Browse, Form, Noun, Family)
cross join (values
    -- A number is taken to enter a document.
    ('INGetNewTrNo', 'IN', 'T', 'Insert', 'enter'),
    ('GetNewMFNo', 'MF', 'T', 'Insert', 'enter'),
    -- A document is given its approvers as it is entered or changed.
    ('INCreate_INTransHdr_Approval', 'IN', 'T', 'Insert', 'ask approvers of'),
    ('INCreate_INTransHdr_Approval', 'IN', 'T', 'Change', 'ask approvers of'),
    ('MF_CreateHATransHdrApproval', 'MFH', 'T', 'Insert', 'ask approvers of'),
    ('MF_CreateHATransHdrApproval', 'MFH', 'T', 'Change', 'ask approvers of'),
    ('MF_CreateMCHTransHdrApproval', 'MFM', 'T', 'Insert', 'ask approvers of'),
    ('MF_CreateMCHTransHdrApproval', 'MFM', 'T', 'Change', 'ask approvers of'),
    -- The receipt form holds what it changes.
    ('HoldDocument', 'any', 'T', 'Change', 'change'),
    ('QZ_MarkPrinted', 'any', 'T', 'Print', 'print'),
    ('QZ_MarkPrinted', 'any', 'T', 'Reprint', 'print'),
    -- What the line form of machine usage does as a line is typed and stored.
    ('MF_InsStartTimeMCH', 'MFM', 'F', 'Insert', 'change the lines of'),
    ('MF_InsStartTimeMCH', 'MFM', 'F', 'Change', 'change the lines of'),
    ('MF_InsStartTimeMCH', 'MFM', 'T', 'Change', 'change the lines of'),
    ('HoldOrderForLine', 'MFM', 'F', 'Insert', 'change the lines of'),
    ('HoldOrderForLine', 'MFM', 'F', 'Change', 'change the lines of'),
    ('HoldOrderForLine', 'MFM', 'T', 'Change', 'change the lines of'),
    ('MF_MCHinsertIN', 'MFM', 'F', 'Insert', 'change the lines of'),
    ('MF_MCHinsertIN', 'MFM', 'F', 'Change', 'change the lines of'),
    ('MF_MCHinsertIN', 'MFM', 'T', 'Change', 'change the lines of'),
    ('MF_UpdateMchUsed', 'MFM', 'T', 'Insert', 'change'),
    ('MF_UpdateMchUsed', 'MFM', 'T', 'Change', 'change')) a (Action, Family, Form, RightName, Doing)
where a.Family in (k.Family, 'any') or a.Family = 'MF' and k.Family in ('MFH', 'MFM');

-- The kinds that are one routine's only use go under the empty kind, as the routine asks.
update DBA.GuardedAction set Kind = ''
where Action in ('MF_CreateHATransHdrApproval', 'MF_CreateMCHTransHdrApproval', 'MF_InsStartTimeMCH', 'HoldOrderForLine',
                 'MF_MCHinsertIN', 'MF_UpdateMchUsed');

insert into DBA.GuardedAction (Action, Kind, AccessKey, RightName, Doing) values
    ('MF_ItemQtyIssueAppException', '', 'FMaterialIssue', 'Qty Exception App.', 'accept issues beyond the plan'),
    ('MF_LbSlitting', '', 'FPrintLabel', 'Access', 'slit rolls');

-- Routines that a login may call, that write and yet ask no right of the map, and why. The rights test holds every
-- other writing routine to the map.
create table DBA.UnguardedRoutine (
    Name text not null primary key,
    Why text not null
);
comment on table DBA.UnguardedRoutine is 'Routines that write for any login, and why they need no right.';
grant select on DBA.UnguardedRoutine to :"login_group";
insert into DBA.UnguardedRoutine values
    ('QZInsert_QZExceptionLog', 'adds a line of the audit log under the login at work'),
    ('SettleHeldWork', 'settles what the login''s own held document did, which the guards checked as it was written'),
    ('GrantAllRights', 'writes the rights, which only a supervisor may');

-- Whether a write comes from a routine or the owner, which write on everybody's behalf and have asked for themselves,
-- rather than straight from a login.
create function DBA.WrittenByOwner() returns boolean
language sql stable
return pg_has_role(current_user, (select nspowner from pg_namespace where nspname = 'dba'), 'member');

-- Refuses a login's write of a document of the host's other modules, by its number, or its type while it has none.
create function DBA.RefuseOtherModule(p_SiteID text, p_Sys integer, p_TrNo text, p_TrType text) returns void
language plpgsql stable security definer set search_path from current as $$
declare
    v_Header constant INTransHdr := (select h from INTransHdr h where (SiteID, Sys) = (p_SiteID, p_Sys));
begin
    perform Refuse('OtherModule', coalesce(nullif(p_TrNo, ''), nullif(v_Header.TrNo, ''),
                                           'of type ' || coalesce(p_TrType, v_Header.TrType, '')));
end
$$;

-- Before a login writes a document's header, line or lot itself. It runs with the rights of whoever writes, so that the
-- writes that routines and cascades make on the owner's behalf pass. The arguments are the kind, or IN for inventory
-- documents, and whether the table holds headers. Who added or changed a row is the login at work, whatever name it
-- writes there and whichever columns it changes.
create function DBA.GuardDocumentWrite() returns trigger
language plpgsql set search_path from current as $$
declare
    v_Header constant boolean := tg_argv[1] = 'header';
    v_Verb constant text := case tg_op when 'INSERT' then 'insert' when 'UPDATE' then 'change' else 'delete' end;
    -- A line that has lots takes its quantity from them, so any write of a lot changes its line.
    v_Action text := case when tg_argv[1] = 'lot' then 'change line'
                          else v_Verb || case when v_Header then ' document' else ' line' end end;
    v_Kind text := tg_argv[0];
    v_Login text;
    v_New jsonb;
    v_Old jsonb;
    v_Row jsonb;
begin
    if WrittenByOwner() then
        return coalesce(new, old);
    end if;
    -- The same function serves tables of different columns.
    v_New := to_jsonb(new);
    v_Old := to_jsonb(old);
    v_Row := coalesce(v_New, v_Old);
    if tg_op <> 'DELETE' then
        v_Login := left(CurrentLogin(), 12);
        new := jsonb_populate_record(new, jsonb_strip_nulls(jsonb_build_object(
            'added_by', case when tg_op = 'INSERT' then v_Login else v_Old ->> 'added_by' end,
            'changed_by', case when v_New ? 'changed_by' then v_Login end)));
    end if;
    if v_Kind = 'IN' and v_Header then
        v_Kind := InventoryKindOf((v_Row ->> 'transcode')::integer, (v_Row ->> 'mf')::integer,
                                  (v_Row ->> 'pos_')::integer);
    elsif v_Kind = 'IN' then
        v_Kind := InventoryKind(v_Row ->> 'siteid', (v_Row ->> 'sys')::integer);
    end if;
    -- Transfers, returns, goods in and shipments come from the host's other modules, which write them; here they are
    -- only approved and posted, through the routines.
    if v_Kind is null or v_Kind = 'Transfer' then
        perform RefuseOtherModule(v_Row ->> 'siteid', (v_Row ->> 'sys')::integer, v_Row ->> 'trno', v_Row ->> 'trtype');
    end if;
    if v_Header and tg_op <> 'INSERT' then
        if coalesce(v_Old ->> 'trno', '') = '' or v_Old ->> 'trno' like ':%' then
            v_Action := v_Verb || ' new document';
        elsif tg_op = 'UPDATE' and v_New ->> 'trno' is distinct from v_Old ->> 'trno' then
            -- Completing a new document replaces a number typed by hand by the next of the counter, which the
            -- counter gave to this very header in this transaction; that is entering it, not renumbering it.
            v_Action := case when CompletesDocument(tg_table_name, v_New ->> 'siteid', (v_New ->> 'sys')::integer,
                                                    v_New ->> 'trno')
                             then v_Verb || ' new document' else 'renumber' end;
        end if;
    end if;
    perform RequireRight(v_Action, v_Kind);
    perform RequireDocumentKept(tg_relid, v_Kind, tg_argv[1], tg_op, v_Old, v_New);
    return coalesce(new, old);
end
$$;

-- The guard runs as the login that writes, which asks these itself.
grant execute on function DBA.WrittenByOwner(), DBA.CurrentLogin(), DBA.InventoryKindOf(integer, integer, integer),
    DBA.InventoryKind(text, integer) to :"login_group";

do $$
declare
    v_Table record;
begin
    for v_Table in
        select * from (values ('INTransHdr', 'IN', 'header'), ('INTransDtl', 'IN', 'line'), ('INTransLot', 'IN', 'lot'),
                              ('MF_HATransHdr', 'Hours', 'header'), ('MF_HATransDtl', 'Hours', 'line'),
                              ('MF_MCHTransHdr', 'MachineUsage', 'header'), ('MF_MCHTransDtl', 'MachineUsage', 'line'))
            t (Name, Kind, Part)
    loop
        execute format('create trigger Access before insert or update or delete on DBA.%s for each row '
                       'execute function DBA.GuardDocumentWrite(%L, %L)', v_Table.Name, v_Table.Kind, v_Table.Part);
    end loop;
end
$$;

-- Gives a login every right of every key, and takes away none, with every type of this module and every batch, so
-- that a new supervisor sees every document and has the rights that Ctrl+F8 needs. Only a supervisor, or the owner, may.
create function DBA.GrantAllRights(p_Login text) returns void
language plpgsql security definer set search_path from current as $$
begin
    if not IsSupervisor() then
        perform Refuse('NotSupervisor');
    end if;
    if not exists (select from QZUsers where LoginID = p_Login) then
        perform Refuse('NoSuchLogin', p_Login);
    end if;
    insert into SEC (LoginID, AccessKey, Mask)
    select p_Login, AccessKey, coalesce(sum(1 << (Position - 1)::integer) filter (where Name not like 'Restrict%'), 0)
    from AccessRight
    group by AccessKey
    on conflict (LoginID, AccessKey) do update set Mask = excluded.Mask;
    insert into QZTrTypeUsers (TrType, LoginID) select TrType, p_Login from QZTRTYPE where UseMF = 1
    on conflict do nothing;
    insert into MF_TrTypeUsers (TrType, LoginID) select TrType, p_Login from MF_TrType on conflict do nothing;
    insert into GLBATCHUSERS (BatchID, LoginID) select BatchID, p_Login from GLBATCH on conflict do nothing;
end
$$;


-- Whether a login's rights let it write anything at all: a supervisor does; so does whoever holds a right other than
-- opening a window, seeing costs, printing or a "Restrict" right, which takes away.
create function DBA.Writes(p_Login text) returns boolean
language sql stable
return exists (select from DBA.QZUsers where LoginID = p_Login and Level = 3)
    or exists (select from DBA.SEC s join DBA.AccessRight r using (AccessKey)
               where s.LoginID = p_Login and s.Mask >> (r.Position - 1) & 1 = 1
                 and r.Name <> all ('{Access,TotalCost,COGS,Preview,Print,Reprint,Print2,Print3,Print4,Print5}')
                 and r.Name not like 'Restrict%');

-- Only the logins whose rights let them write hold the grants to write the tables that the windows write, which the
-- writers' role keeps as the pattern (it has no members). So a login that only reads cannot lock those tables or
-- their rows, which would keep everybody else waiting. The grants are the database's own, whereas a role's members
-- are the whole server's, and they follow the rights table and the supervisors.
create function DBA.FollowMasks(p_Logins text[] default null) returns void
language plpgsql set search_path from current as $$
declare
    v_Writers constant regrole := to_regrole(quote_ident((select Name || '_writer' from LoginGroup)));
    v_Login record;
    v_Statement text;
begin
    for v_Login in
        select u.LoginID, Writes(u.LoginID) Writes,
               exists (select from pg_class c, aclexplode(c.relacl) a
                       where c.oid = 'DBA.SEC'::regclass and a.grantee = r.oid) Writing
        from QZUsers u join pg_roles r on r.rolname = u.LoginID
        where p_Logins is null or u.LoginID = any (p_Logins)
        order by u.LoginID
    loop
        continue when v_Login.Writes = v_Login.Writing;
        for v_Statement in
            select case when v_Login.Writes
                        then format('grant %s on table %s to %I', a.privilege_type, c.oid::regclass, v_Login.LoginID)
                        else format('revoke all on table %s from %I', c.oid::regclass, v_Login.LoginID) end
            from pg_class c, aclexplode(c.relacl) a
            where c.relnamespace = 'dba'::regnamespace and a.grantee = v_Writers
            union
            select case when v_Login.Writes
                        then format('grant %s (%s) on table %s to %I', a.privilege_type,
                                    string_agg(quote_ident(t.attname), ', '), t.attrelid::regclass, v_Login.LoginID)
                        else format('revoke all on table %s from %I', t.attrelid::regclass, v_Login.LoginID) end
            from pg_attribute t, aclexplode(t.attacl) a
            where t.attrelid in (select oid from pg_class where relnamespace = 'dba'::regnamespace)
              and a.grantee = v_Writers
            group by t.attrelid, a.privilege_type
        loop
            execute v_Statement;
        end loop;
    end loop;
end
$$;

create function DBA.FollowMasksOfAll() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform FollowMasks();
    return null;
end
$$;
create trigger FollowMasks after insert or update or delete on DBA.SEC
    for each statement execute function DBA.FollowMasksOfAll();
create trigger FollowMasks after insert or update of Level or delete on DBA.QZUsers
    for each statement execute function DBA.FollowMasksOfAll();
