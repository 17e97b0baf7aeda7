-- Every way in which the database says no. Each has its own SQLSTATE and words for a clerk.

create table DBA.Refusal (
    Name text not null,
    Code char(5) not null unique,
    Message text not null,
    primary key (Name)
);
comment on table DBA.Refusal is 'The errors that the routines raise.';
grant select on DBA.Refusal to :"login_group";

insert into DBA.Refusal (Code, Name, Message) values
    ('KV101', 'NoSuchDocument', 'The document does not exist. Another user may have deleted it.'),
    ('KV102', 'NoSuchLine', 'The line does not exist. Another user may have deleted it.'),
    ('KV103', 'NoSuchOrder', 'Document %s names no production order or operation that exists.'),
    ('KV104', 'NoSuchPeriod', 'There is no period %s.'),
    ('KV105', 'NoSuchType', 'There is no transaction type "%s".'),
    ('KV106', 'NoSuchKind', 'There is no kind of document "%s".'),
    ('KV107', 'NoSuchLot', 'The line has no lot %s.'),
    ('KV108', 'TypeNotSet', 'Transaction type %s does not say which type its %s get.'),
    ('KV109', 'LocationNotSet', '%s has no location.'),
    ('KV110', 'NoSuchLogin', 'There is no login %s.'),
    ('KV111', 'NoSuchSite', 'There is no site %s.'),
    ('KV112', 'LoginExists', 'Login %s exists already.'),
    ('KV113', 'RoleTaken', 'The server has a role %s already, which is no login of this database. Choose another name.'),
    ('KV114', 'LoginMalformed',
     'A login is 1 to 12 capital letters, digits or underscores and begins with a letter, which "%s" does not.'),
    ('KV115', 'LoginNameTooLong', 'The name of a login holds at most 50 characters.'),
    ('KV116', 'GroupOfAnotherPlant',
     'This plant is a copy of database %s, whose logins are not its own. Its owner runs "select DBA.TakeOwnGroup()" first.'),

    ('KV201', 'Void', 'Document %s is void.'),
    ('KV202', 'Posted', 'Document %s is posted.'),
    ('KV203', 'HasApproval', 'Document %s has an approval. Unapprove it first.'),
    ('KV204', 'PeriodClosed', 'The period of %s is closed.'),
    ('KV205', 'OrderClosed', 'Production order %s is closed. Reopen it first.'),
    ('KV206', 'HasLines', 'Document %s has lines, so that can no longer be changed.'),
    ('KV207', 'KeyFixed', 'A record cannot be moved to another document or line.'),
    ('KV208', 'MadeByMachineUsage', 'Document %s was made from machine usage. Void that instead.'),
    ('KV210', 'NotVoid', 'Document %s is not void.'),
    ('KV211', 'NumberTaken', 'Transaction No have been exists'),
    ('KV212', 'NumberMalformed', 'A document number has 1 to 15 characters and does not begin with ":".'),
    ('KV213', 'NumbersUsedUp', 'All numbers beginning with %s are used up.'),
    ('KV214', 'NextOperationRecorded', 'Machine usage of the next operation builds on document %s.'),
    ('KV215', 'InUse', 'Another user holds document %s. Please try again in a moment.'),
    ('KV216', 'OtherModule', 'Document %s comes from another module of the system. Change or void it there.'),
    ('KV230', 'ApprovedLineInserted', 'Cannot insert approved transaction detail'),
    ('KV231', 'ApprovedLineDeleted', 'Cannot delete approved transaction detail'),
    ('KV232', 'ApprovedDeleted', 'It cannot be deleted.'),
    ('KV233', 'EntityHasLines', 'Cannot change entity. This transaction has detail(s)'),
    ('KV234', 'DateOutsidePeriod', 'Transaction Date must be between %s and %s for this period'),
    ('KV235', 'NotOrdersEntity', 'Production order %s belongs to entity %s.'),
    ('KV236', 'NotLinesOrder', 'Production order %s is not one that line %s of %s can report to.'),

    ('KV301', 'ShortStock', 'There is not enough of %s at location %s: %s more would be needed.'),
    ('KV302', 'NegativeQuantity', 'A quantity or a time cannot be negative.'),
    ('KV303', 'UnknownUnit', 'Unit "%s" is not in unit set %s.'),
    ('KV304', 'HasLots', 'The line has lots. Remove them before changing its item.'),
    ('KV305', 'LotWithoutItem', 'A line needs an item and a location before it can have lots.'),
    ('KV306', 'BadSlitRange', 'Rows run from A to Z and cuts up to 9999, each from the lower to the higher.'),
    ('KV307', 'RollNumberTaken', 'Finished Roll No. ''%s'' already exist'),
    ('KV308', 'NoLabel', 'The line has no label to slit.'),
    ('KV309', 'LabelFixed', 'A roll label keeps its roll number, process, order, item and source roll once it is made.'),
    ('KV330', 'QuantityOverload', 'Quantity Overload !'),
    ('KV331', 'BelowInspected', 'Inspection %s has taken %s of receipt %s.'),
    ('KV332', 'BeyondReceipt', 'Inspections would take %s of receipt %s, which holds %s.'),

    ('KV401', 'NotOwnRow', 'Only %s can do that with this approval.'),
    ('KV402', 'NotInTurn', 'Another approver of document %s must act first.'),
    ('KV403', 'Provisional', 'Document %s has no final number yet.'),
    ('KV404', 'NotSupervisor', 'Only a supervisor can change access rights.'),
    ('KV405', 'ReceiptPosted', 'A receipt made from %s is posted. Unpost it first.'),
    ('KV406', 'NoRight', 'You may not %s. %s'),
    ('KV407', 'LogTextTooLong', 'A line of the log holds at most 1,000 characters, and its names 100.'),
    ('KV410', 'LogFull', 'A login writes at most 10,000 lines of the log a day. Ask the owner to look into it.'),
    ('KV408', 'ApproversOutdated',
     'Document %s has changed since its approvers were asked. Open it and press OK to ask them again.'),
    ('KV409', 'NotApprovable', 'Document %s cannot be approved: %s'),

    ('KV501', 'NotApproved', 'Document %s is not approved.'),
    ('KV502', 'NotPosted', 'Document %s is not posted.'),
    ('KV503', 'NotManufacturing', 'Document %s is not posted by manufacturing.'),
    ('KV504', 'MachineUsageNotApproved', 'The machine usage of receipt %s must be approved first.'),
    ('KV505', 'OrderNotClosed', 'Production order %s is not closed.'),
    ('KV506', 'DocumentsNotPosted', 'Production order %s has documents that are not posted yet.'),
    ('KV507', 'JournalPosted', 'The journal of %s has been posted in the general ledger.'),
    ('KV508', 'OrderPosted', 'The production order of %s is posted. Unpost the order first.'),
    ('KV509', 'AllocationPosted', 'The variance allocation for %s is posted. Unpost it first.'),
    ('KV510', 'NoAllocation', 'There is no variance allocation for %s.'),
    ('KV511', 'NoErrorAccount', 'The entity of %s has no System Error Account.'),
    ('KV512', 'BatchNotAllowed', 'You cannot post to batch "%s".'),
    ('KV513', 'AllocationOutdated', 'Order %s was posted after the variance was calculated. Calculate it again.'),
    ('KV514', 'PeriodAllocated',
     'Production order %s was closed in a period whose variance allocation is posted. Unpost the allocation first.'),
    ('KV530', 'NotReadCommitted',
     'Month end runs only under READ COMMITTED isolation, so that it sees what others have just posted.');

-- As an enumeration, a misspelt name is found by the linter rather than by a user.
do $$
begin
    execute (select format('create type DBA.Reason as enum (%s)', string_agg(quote_literal(Name), ', ' order by Code))
             from DBA.Refusal);
end
$$;

-- The words of a refusal, with the details in them.
create function DBA.RefusalText(p_Reason DBA.Reason, variadic p_Details text[] default '{}') returns text
language sql stable
return (select format(Message, variadic p_Details) from DBA.Refusal where Name = p_Reason::text);

-- Raises the refusal, with the details in its message. Does nothing when there is no reason.
create function DBA.Refuse(p_Reason DBA.Reason, variadic p_Details text[] default '{}') returns void
language plpgsql stable as $$
declare
    v_Code Refusal.Code%type;
begin
    if p_Reason is not null then
        select Code into strict v_Code from Refusal where Name = p_Reason::text;
        raise exception using errcode = v_Code, message = RefusalText(p_Reason, variadic p_Details);
    end if;
end
$$;
