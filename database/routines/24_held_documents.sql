-- Documents held open for change. The receipt form keeps its transaction open for as long as the clerk works on the
-- receipt, lunch break included. Such a transaction holds only its own document: what its lines do to the orders'
-- figures and to stock is noted here and settled as it commits, under the usual locks and with the usual checks. So
-- everybody else goes on reporting to the same order and taking the same stock meanwhile, and whatever is committed
-- adds up.
--
-- Nobody else sees the notes of a transaction that has not committed, and the transaction settles and removes them
-- before it does. So each transaction sees only its own notes, and a workstation that dies leaves none.

create table DBA.HeldWork (
    Id bigint generated always as identity primary key,
    -- An order that must still be running when the work is settled.
    OrderNo text,
    -- A change of stock.
    Move DBA.StockMove,
    -- A line counted towards its order, or taken back.
    Header jsonb,
    Line jsonb,
    Sign integer
);
comment on table DBA.HeldWork is 'What a transaction that holds a document open has still to settle.';

-- Whether this transaction holds a document open for change, and so leaves the shared rows alone until it commits.
create function DBA.Holding() returns boolean
language sql stable
return coalesce(current_setting('korva.holding', true), '') = 'on';

-- The advisory lock under which a document is held: it tells who holds it.
create function DBA.HoldKey(p_Kind text, p_SiteID text) returns integer
language sql immutable
return hashtext(p_Kind || ' ' || p_SiteID);

-- The advisory lock that tells since when a document is held: shared, so that it keeps nobody waiting, with the minute
-- it was taken as its second key. The server shows every session's locks to everybody, unlike the start of its
-- transaction, which another plant's owner may not read.
create function DBA.SinceKey(p_Kind text, p_SiteID text, p_Sys integer) returns integer
language sql immutable
return hashtext('held since ' || p_Kind || ' ' || p_SiteID || ' ' || p_Sys);

-- Who else holds a document open for change, in words; null when nobody does. The login is the role that signed in,
-- whatever the workstation calls itself, and the time is the plant's when it took the document in hand. Only the
-- routines take these locks, so nobody can pass for the holder.
create function DBA.HolderOf(p_Kind text, p_SiteID text, p_Sys integer) returns text
language sql stable security definer set search_path from current
return (
    select format('%s %s is being changed by %s on another workstation%s.',
                  case when d.Kind = 'IN' and d.TransCode = 5 then 'Receipt'
                       when d.Kind = 'IN' and d.TransCode = 21 then 'Transfer'
                       when d.Kind = 'IN' then 'Issue'
                       when d.Kind = 'MFH' then 'Hours document'
                       when d.Kind = 'MFM' then 'Machine usage'
                       else 'Document' end,
                  d.TrNo,
                  a.usename::text,
                  coalesce(' since ' || to_char(to_timestamp(s.objid::bigint * 60) at time zone (select TimeZone
                                                                                                 from DBA.QZSetup),
                                                'HH24:MI'), ''))
    from pg_locks l
    join pg_stat_activity a using (pid)
    left join pg_locks s on s.pid = l.pid and s.locktype = 'advisory' and s.database = l.database
                        and (s.classid, s.objsubid) = (DBA.SinceKey(p_Kind, p_SiteID, p_Sys)::oid, 2)
    cross join DBA.DocumentOf(p_Kind, p_SiteID, p_Sys) d
    where l.locktype = 'advisory' and l.granted and l.pid <> pg_backend_pid()
      and l.database = (select oid from pg_database where datname = current_database())
      and (l.classid, l.objid, l.objsubid) = (DBA.HoldKey(p_Kind, p_SiteID)::oid, p_Sys::oid, 2)
    limit 1);

-- The words for a document that another user holds, the same whoever it is: those of a window that finds it held, and
-- those of Approve All, which tells all such documents as one.
create function DBA.HeldWords() returns text
language sql immutable
return 'Another user holds this record.|Please try again in a moment.';

-- Holds a document open for change until the transaction ends, for a login who may change it: one still being entered
-- is the Insert right's too. Answers who holds it already, and then holds nothing; or null.
create function DBA.HoldDocument(p_Kind text, p_SiteID text, p_Sys integer) returns text
language plpgsql security definer set search_path from current as $$
declare
    v_TrNo text;
    v_RightsKind text;
    v_Holder text;
begin
    -- The document and the kind whose rights govern it are read at one moment: machine usage remakes its receipt,
    -- and another user may remove a document, just as this one is taken in hand. Nothing is locked before the
    -- rights are asked, so that a login who may not change the document keeps nobody waiting.
    select d.TrNo, DocumentRightsKind(p_Kind, p_SiteID, p_Sys) into v_TrNo, v_RightsKind
    from DocumentOf(p_Kind, p_SiteID, p_Sys) d where d.Kind is not null;
    if not found then
        perform Refuse('NoSuchDocument');
    end if;
    perform RequireRight(case when v_TrNo like ':%' then 'change new document' else 'HoldDocument' end,
                         coalesce(v_RightsKind, ''));
    -- Whoever held the document may let go of it between the try and the question who it is: then it is free to
    -- take, and trying again takes it, or finds who took it meanwhile.
    for v_Try in 1..3 loop
        exit when pg_try_advisory_xact_lock(HoldKey(p_Kind, p_SiteID), p_Sys);
        v_Holder := HolderOf(p_Kind, p_SiteID, p_Sys);
        if v_Holder is not null or v_Try = 3 then
            return coalesce(v_Holder, HeldWords());
        end if;
    end loop;
    perform pg_advisory_xact_lock_shared(SinceKey(p_Kind, p_SiteID, p_Sys),
                                         floor(extract(epoch from now()) / 60)::integer);
    perform LockDocument(p_Kind, p_SiteID, p_Sys);
    perform set_config('korva.holding', 'on', true);
    return null;
end
$$;

-- Instead of locking orders: refuses a closed one now, and notes them all so that they are checked again at the end.
create function DBA.NoteRunningOrders(p_Orders text[]) returns void
language plpgsql as $$
declare
    v_Order record;
begin
    for v_Order in select TrNo, Status from MF_OrderHdr where TrNo = any (p_Orders) loop
        if v_Order.Status > 4 then
            perform Refuse('OrderClosed', v_Order.TrNo);
        end if;
        insert into HeldWork (OrderNo) values (v_Order.TrNo);
    end loop;
end
$$;

-- Instead of moving stock: refuses now what would leave too little by the committed balances and this transaction's
-- own moves, and notes the moves. The check is made again under lock at the end, when others may have taken stock.
create function DBA.NoteStockMoves(p_Moves DBA.StockMove[]) returns void
language plpgsql as $$
declare
    v_Move StockMove;
    v_Lowest numeric;
begin
    for v_Move in
        select ItemID, LocationID, PeriodID, LotID, sum(Qty) from unnest(p_Moves)
        group by ItemID, LocationID, PeriodID, LotID having sum(Qty) < 0
    loop
        continue when (select AllowMinus from INLOCATION where LocationID = v_Move.LocationID) = 1;
        select min(coalesce(b.EndQty, 0) + coalesce(h.Qty, 0)) + v_Move.Qty into v_Lowest
        from QZPeriod p
        left join lateral (
            select EndQty from INITEMBALANCE
            where v_Move.LotID is null and (ItemID, LocationID, PeriodID) = (v_Move.ItemID, v_Move.LocationID, p.PeriodID)
            union all
            select EndQty from INLotBalance
            where (ItemID, LocationID, LotID, PeriodID) = (v_Move.ItemID, v_Move.LocationID, v_Move.LotID, p.PeriodID)
        ) b on true
        cross join lateral (
            select sum((w.Move).Qty) Qty from HeldWork w
            where ((w.Move).ItemID, (w.Move).LocationID) = (v_Move.ItemID, v_Move.LocationID)
              and (w.Move).LotID is not distinct from v_Move.LotID and (w.Move).PeriodID <= p.PeriodID
        ) h
        where p.PeriodID >= v_Move.PeriodID;
        if v_Lowest < 0 then
            perform Refuse('ShortStock', concat_ws(', lot ', v_Move.ItemID, v_Move.LotID), v_Move.LocationID,
                           trim_scale(-v_Lowest)::text);
        end if;
    end loop;
    insert into HeldWork (Move) select m from unnest(p_Moves) m where m.Qty <> 0;
end
$$;

-- Instead of counting a line towards its order: notes it.
create function DBA.NoteInventoryCount(p_Header DBA.INTransHdr, p_Line DBA.INTransDtl, p_Sign integer) returns void
language sql as $$
    insert into DBA.HeldWork (Header, Line, Sign) values (to_jsonb(p_Header), to_jsonb(p_Line), p_Sign)
$$;

-- Does what this transaction has noted, as any other would have done it at once: orders first, then stock, each in
-- the order of their keys. It runs at commit at the latest; a form calls it before, so that a refusal leaves the form
-- open.
create function DBA.SettleHeldWork() returns void
language plpgsql security definer set search_path from current as $$
declare
    v_Holding constant text := coalesce(current_setting('korva.holding', true), '');
    v_Work HeldWork[];
begin
    with taken as (delete from HeldWork w returning w)
    select array_agg(t.w order by (t.w).Id) into v_Work from taken t;
    if v_Work is null then
        return;
    end if;
    perform set_config('korva.holding', 'off', true);
    perform LockOrders(array(
        select OrderNo from unnest(v_Work) where OrderNo is not null
        union
        select case (w.Header ->> 'mf')::integer when 3 then w.Line ->> 'rotno' else w.Header ->> 'orderno' end
        from unnest(v_Work) w where w.Header is not null));
    perform LockRunningOrders(array(select distinct OrderNo from unnest(v_Work) where OrderNo is not null));
    perform CountInventoryLine(jsonb_populate_record(null::INTransHdr, w.Header),
                               jsonb_populate_record(null::INTransDtl, w.Line), w.Sign)
    from unnest(v_Work) w where w.Header is not null;
    -- Others may have reported to the same steps, or inspected the same receipts, while the document was held: what
    -- the form checked against the committed figures is checked again, now that the orders are locked.
    perform RequireWithinLimits(Sys2, Seq)
    from (select s.Sys2, s.Seq, sum(w.Sign * s.Qty) Qty
          from unnest(v_Work) w
          cross join lateral ReceiptStep(jsonb_populate_record(null::INTransHdr, w.Header),
                                         jsonb_populate_record(null::INTransDtl, w.Line)) s
          where w.Header is not null group by 1, 2) g
    where Qty > 0;
    perform RequireInspectedKept(h, l.ItemID, false)
    from (select distinct w.Header, w.Line ->> 'itemid' ItemID from unnest(v_Work) w
          where w.Header is not null and w.Sign < 0) l
    cross join lateral jsonb_populate_record(null::INTransHdr, l.Header) h
    where h.TransCode = 5 and h.Mf = 1 and h.Pos_ = 0;
    perform MoveStock(array(select w.Move from unnest(v_Work) w where (w.Move).ItemID is not null));
    perform set_config('korva.holding', v_Holding, true);
end
$$;

create function DBA.SettleHeldWorkAtCommit() returns trigger
language plpgsql security definer set search_path from current as $$
begin
    perform SettleHeldWork();
    return null;
end
$$;
create constraint trigger SettleAtCommit after insert on DBA.HeldWork deferrable initially deferred
    for each row execute function DBA.SettleHeldWorkAtCommit();
