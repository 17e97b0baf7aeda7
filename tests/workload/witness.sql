-- A record of what really happened, to hold against what the users were told.
--
-- Triggers write down each change of a fact about a document. They do so in the transaction that makes the change, so
-- the record survives a crash exactly when the change does. A connection names its operation in application_name.

-- A fact is a column, followed by the line or approver if it has one: "posted", "qt 2", "approved CLERK". "sys" says
-- that the document exists. Nothing and zero are both null.
create table Workload.Change (
    ChangeNo bigint generated always as identity, Operation integer, Sys integer, Fact text, Was text, Became text);

-- The first argument is the column that tells a document's rows apart, the others are the columns to watch.
create function Workload.Witness() returns trigger
language plpgsql security definer as $$
declare
    v_Old constant jsonb := to_jsonb(old);
    v_New constant jsonb := to_jsonb(new);
    v_Row constant jsonb := coalesce(v_New, v_Old);
begin
    insert into Workload.Change (Operation, Sys, Fact, Was, Became)
    select current_setting('application_name')::integer, (v_Row ->> 'sys')::integer, concat_ws(' ', Name, v_Row ->> tg_argv[0]),
           nullif(regexp_replace(v_Old ->> Name, '^0(\.0*)?$|\.0*$', ''), ''),
           nullif(regexp_replace(v_New ->> Name, '^0(\.0*)?$|\.0*$', ''), '')
    from unnest(tg_argv[1:]) Name
    where coalesce(v_Old ->> Name, '') <> coalesce(v_New ->> Name, '')
      and concat(v_Old ->> Name, v_New ->> Name) !~ '^[0.]*$';
    return null;
end
$$;

select format('create trigger Witness after insert or update or delete on %s for each row
               execute function Workload.Witness(%L, %s)', TableName, RowName, Columns)
from (values ('INTransHdr', '', 'sys, trno, headernote, void_, posted'),
             ('MF_HATransHdr', '', 'sys, trno, headernote, void_, posted'),
             ('MF_MCHTransHdr', '', 'sys, trno, headernote, void_'),
             ('INTransDtl', 'lineno', 'qt'), ('MF_MCHTransDtl', 'lineno', 'qt'), ('MF_HATransDtl', 'lineno', 'prodtime'),
             ('INTransHdrApproval', 'approverid', 'approved'), ('MF_HATransHdrApproval', 'approverid', 'approved'),
             ('MF_MCHTransHdrApproval', 'approverid', 'approved'),
             ('MF_OrderHdr', '', 'date_closed'), ('INTransLot', '', 'manualref'),
             -- A journal names its document by Source and Sys; that of the variance, by the period.
             ('GLTRHDR', 'source', 'batchid'), ('MF_LabelHdr', 'norolljadi', 'qtyresult')) t (TableName, RowName, Columns)
\gexec

-- The users' side, written down when the run is over. Oldest is the earliest operation that was still going on when this
-- one began; Sys is the document that it was meant for.
create table Workload.Operation (
    Operation integer primary key, Oldest integer, Verb text, Kind text, Sys integer, Outcome text);
create table Workload.Acknowledged (Operation integer, Sys integer, Fact text, Value text);

create view Workload.Faults (Rule, Offender) as
-- Somebody else may just have done the very same thing, and then there was nothing left to write.
select 'what was acknowledged has been stored',
       concat_ws(' ', o.Verb, a, 'last written by', (select c.Operation from Workload.Change c
                                                     where (c.Sys, c.Fact) = (a.Sys, a.Fact)
                                                     order by ChangeNo desc limit 1))
from Workload.Acknowledged a join Workload.Operation o using (Operation)
where not exists (select from Workload.Change c
                  where (c.Sys, c.Fact) = (a.Sys, a.Fact) and coalesce(c.Became, '') = a.Value and c.Operation >= o.Oldest)
union all
-- A batch run goes only its own way: posting writes journals, unposting takes them away.
select 'a batch run goes only its own way', concat_ws(' ', o.Verb, c)
from Workload.Change c join Workload.Operation o using (Operation)
where o.Kind = 'batch' and c.Fact ~ '^batchid ' and (c.Became is null) = (o.Verb = 'post')
union all
select 'what stands is altered only on purpose', concat_ws(' ', o.Verb, c)
from Workload.Change c join Workload.Operation o using (Operation)
where c.Was !~ '^:'
  and not exists (select from Workload.Change d
                  where (d.Operation, d.Sys, d.Fact) = (c.Operation, c.Sys, 'sys') and d.Became is null)
  and not case split_part(c.Fact, ' ', 1)
      when 'trno' then o.Verb = 'renumber' and c.Sys = o.Sys
      when 'headernote' then c.Became = 'Note ' || c.Operation
      when 'posted' then o.Verb = 'unpost'
      when 'batchid' then o.Verb = 'unpost'
      when 'manualref' then o.Verb = 'change lot' and c.Sys = o.Sys
      when 'approved' then o.Verb = 'unapprove' and c.Sys = o.Sys
      when 'date_closed' then o.Verb = 'reopen' and c.Sys = o.Sys
      when 'void_' then false
      -- Any mark that leaves machine usage approved tops its backflush up, also one made through Approve All.
      else o.Verb in ('enter', 'change', 'cancel', 'hold', 'fill')
           or o.Verb in ('approve', 'approve all', 'unapprove') and c.Sys <> o.Sys
  end
union all
select 'a login without the right changes nothing', concat_ws(' ', o.Verb, c)
from Workload.Change c join Workload.Operation o using (Operation)
where o.Verb = 'trespass'
union all
-- The issue line form stores as it is edited, so Cancel has to write the line again.
select 'Cancel takes back the user''s own entries, and no others', concat_ws(' ', c.Operation, c.Sys, c.Fact)
from (select *, lag(Became) over own Left_, row_number() over own Step from Workload.Change
      window own as (partition by Operation, Sys, Fact order by ChangeNo)) c
join Workload.Operation o using (Operation, Sys)
where (o.Verb, o.Outcome) = ('cancel', 'done')
  and not exists (select from Workload.Change d where (d.Operation, d.Fact) = (c.Operation, 'sys'))
group by c.Operation, c.Sys, c.Fact
having bool_or(Step > 1 and Left_ is distinct from Was)
    or (array_agg(Was order by Step))[1] is distinct from (array_agg(Became order by Step desc))[1]
       and not exists (select from Workload.Change d
                       where (d.Sys, d.Fact) = (c.Sys, c.Fact) and d.ChangeNo > max(c.ChangeNo))
union all
-- Receipts held open side by side each fit what their step had left, and not always together.
select 'a step stays within its plan', concat_ws(' ', p.OrderNo, p.OperNo, s.Seq, s.Qty_completed, s.Qty_ordered)
from DBA.Operation p join DBA.MF_OrderDtlMch s using (Sys2)
where p.AllowOverQty = 0 and s.Qty_completed > s.Qty_ordered
union all
-- Not even after its document has been deleted or renumbered. Those typed by hand begin with "R".
select 'a number is given once', Became
from Workload.Change where Fact = 'trno' and Became !~ '^R' group by Became having count(*) > 1;
