/*
 * Keeps the lot shown on the receipt line form in a buffer of its own, lot_, and writes it to
 * INTransLot only when store is called. The lot is either named after the order, through the box,
 * or typed and completed from the lots at the location. readStored remembers the lot ID it found
 * so that store can replace it.
 */
#include "line_lot.h"

#include "common/inventory_line_form.h"
#include "platform/vardolinek/lot_form.h"

namespace korva {

LineLot::LineLot(Window& window, Handler lookup)
    : Control(window, Kind::Group, "GROUPLOT"), ctx_(window.ctx),
      afterOrderBox_(window.check("LOC:LOTIDORDER", afterOrder_, " Lot ID same with Production Order No")),
      lotId_(window.make<CodeField>(window.entry("LOC:LOTID", lot_.LotID, "s30"), "LOOKUP:LOTID", ctx_.INL2.LotID,
                                    std::move(lookup))) {
    // Hidden until offerChoice shows it.
    afterOrderBox_.hide().onAccepted([this] { takeBox(); });
    lotId_.enabledWhen([this] { return afterOrder_ == 0; });
    lotId_.entry.width(22).required().onAccepted([this] { takeLotId(); });
    text("Lot").contain(
        {&afterOrderBox_,
         &window.form(window.row(lotId_.prompt("Lot &ID:"),
                                 window.entry("LOC:DATEEXPIREDLOTID", lot_.Expired).prompt("Date Expired :")),
                      window.entry("LOC:LOTMANUALREF", lot_.ManualRef, "s25").prompt("Lot Manual Ref:"),
                      window.entry("LOC:LOTREMARKS", lot_.Remarks, "s80").width(50).prompt("Lot Remarks:"))});
}

void LineLot::nameAfterOrder() {
    afterOrder_ = 1;
    lot_.LotID = ctx_.INT4.OrderNo;
}

bool LineLot::readStored() {
    lot_ = ctx_.INTL.FindWhere(lineKey(ctx_.INT2)).value_or(record::INTransLot{});
    openedLotId_ = lot_.LotID;
    return named();
}

void LineLot::store(Decimal received) {
    auto& INTL = ctx_.INTL;
    const Sql ofLine = lineKey(ctx_.INT2);
    // Renaming lot A to B removes A's row first; B is then fetched if the line has it, or primed
    // as new.
    if (lot_.LotID != openedLotId_)
        ctx_.db.run("delete from INTransLot where ? and LotID = ?", ofLine, openedLotId_);
    if (!INTL.TryFetchWhere("? and LotID = ?", ofLine, lot_.LotID))
        primeLot(ctx_);

    // A line that got further lots elsewhere keeps them: only the lot on the screen changes.
    const Decimal inOtherLots =
        ctx_.sql.decimal("select sum(QT) from INTransLot where ? and LotID <> ?", ofLine, lot_.LotID);
    INTL.LotID = lot_.LotID;
    // With 100 received and 30 in other lots, this one gets 70.
    INTL.QT = INTL.Qty = received - inOtherLots;
    INTL.UnitID = ctx_.INT2.UnitID;
    INTL.Expired = lot_.Expired;
    INTL.ManualRef = lot_.ManualRef;
    INTL.Remarks = lot_.Remarks;
    if (INTL.Stored())
        INTL.Update();
    else
        INTL.Insert();
    // The lot changes alter the line's total in the database, so the buffer is read again.
    ctx_.INT2.Reread();
}

void LineLot::takeBox() {
    // Clearing the box keeps the current ID as a start for typing.
    if (afterOrder_ == 0)
        return;
    // An empty record also clears the ID and any details of another lot, so nameAfterOrder must
    // follow.
    lot_ = ctx_.INTL.FindWhere("? and LotID = ?", lineKey(ctx_.INT2), ctx_.INT4.OrderNo).value_or(record::INTransLot{});
    nameAfterOrder();
}

/// A lot that the location does not hold yet is a new one, and keeps what was typed for it.
void LineLot::takeLotId() {
    const auto& line = ctx_.INT2;
    if (const auto known = ctx_.INL2.Find(line.ItemID, line.PeriodID, line.LocationID, lot_.LotID)) {
        lot_.Expired = known->Expired;
        lot_.ManualRef = known->ManualRef;
        // Expiry and reference belong to the known lot, but remarks typed for a different one must
        // not carry over.
        lot_.Remarks.clear();
    }
}

} // namespace korva
