-- What approving an inspection sheet does.

-- A sheet of a QC-transfer type moves its accepted quantity to the passed location when it becomes approved, or
-- refuses for want of stock. The transfer is the inventory application's document (Mf 0), and goes again if the
-- approval does.
create function DBA.TransferPassedGoods() returns trigger
language plpgsql security definer set search_path from current as $$
declare
    v_Type MF_TrType;
    v_Transfer INTransHdr;
begin
    if new.Approved = 0 then
        update INItemInspectSheet set TransferNo = null where LaNo = new.LaNo;
        delete from INTransHdr where TrNo = new.TransferNo;
        return null;
    end if;

    select * into v_Type from MF_TrType where TrType = new.TrType and QCTransfer = 1;
    if not found or new.QtyAccepted = 0 then
        return null;
    elsif v_Type.TransferType is null then
        perform Refuse('TypeNotSet', v_Type.TrType, 'transfers');
    elsif v_Type.QCPassedLocationID is null then
        perform Refuse('LocationNotSet', 'Transaction type ' || v_Type.TrType);
    elsif new.LocationID is null then
        perform Refuse('LocationNotSet', 'Inspection sheet ' || new.LaNo);
    end if;

    perform LockStock(MovesOf(21, new.ItemID, new.LocationID, v_Type.QCPassedLocationID, new.PeriodID, null, 0));
    insert into INTransHdr (SiteID, PeriodID, EntityID, XRPeriod, XRPeriodTax, TrNo, TrType, TransCode, TrDate,
                            TrManualRef, SuppID, LocationID, LocationID2, TaxCalc, CurrencyID, Added_by)
    select v_Type.SiteID, new.PeriodID, v_Type.EntityID, RatePeriod(XRType, new.Date_),
           RatePeriod(XRTypeTax, new.Date_), NextInventoryNumber(TrType, new.PeriodID), TrType, 20, new.Date_,
           left(new.LaNo, 25), new.SuppID, new.LocationID, v_Type.QCPassedLocationID, 'N', (select Ccy1 from QZSetup),
           left(CurrentLogin(), 12)
    from QZTRTYPE where TrType = v_Type.TransferType
    returning * into v_Transfer;
    perform AddOutgoingLine(v_Transfer, new.ItemID, InStockUnit(new.ItemID, new.Unit, new.QtyAccepted), null,
                            new.LocationID, v_Type.QCPassedLocationID);
    update INItemInspectSheet set TransferNo = v_Transfer.TrNo where LaNo = new.LaNo;
    return null;
end
$$;
create trigger TransferPassedGoods after update of Approved on DBA.INItemInspectSheet
    for each row when (old.Approved <> new.Approved) execute function DBA.TransferPassedGoods();
