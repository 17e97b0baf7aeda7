/*
 * Lets the user split a document line into lots, one row of INTL for each lot. The line is read
 * from INT2, and a LotEntry brings the window name, a condition on the lots offered and the total
 * that the lots may reach. Accepting a lot runs readLot, which refreshes inStock_, and lotFits and
 * quantityFits judge the entry against that figure. The quantity is typed in the unit of the line
 * but compared and stored in the item's inventory unit.
 */
#include "lot_form.h"

#include "platform/ui/code_field.h"
#include "platform/ui/lookup.h"
#include "platform/ui/update_form.h"
#include "vardolinek.h"

#include <fmt/core.h>

namespace korva {
namespace {

// Lines with this TransCode are not checked against stock, and the form hides the available
// quantity for them.
constexpr int kIncomingLine = 5;

class LotForm : public UpdateForm {
public:
    LotForm(Context& ctx, LotEntry lotEntry)
        : UpdateForm(ctx, lotEntry.name, "Update Lot", ctx.INTL, "Lot - "), entry_(std::move(lotEntry)) {
        // The lot can be chosen only for a new row. A stored row keeps its lot, to which the
        // figure worked out in Init belongs.
        lot_.enabledWhen([this] { return inserting(); });
        lot_.entry.required().onAccepted([this] { readLot(); }).validWhen([this] { return lotFits(); });
        quantity_.required().validWhen([this] { return quantityFits(); });

        layout(form(output(INT2.ItemID).prompt("Item ID:"), output(INT2.LocationID).prompt("Location ID:"),
                    lot_.prompt("&Lot ID:"), output(INTL.Expired).prompt("Date Expired:"),
                    row(output("LOC:ONHAND", inStock_).width(16).prompt("Available:"),
                        output("LOC:STOCKUNIT", item_.Inventory_Unit).width(6))
                        .shownWhen([this] { return takesStock(); }),
                    row(quantity_.width(16).prompt("&Quantity:"), output(INT2.UnitID).width(6))),
               row(stretch(), ok, cancel));
    }

private:
    bool Init() override {
        // The base goes first, because the lines below need the row in INTL.
        if (!UpdateForm::Init())
            return false;
        item_ = INI26.Find(INT2.ItemID).value_or(record::INItem{});
        // The stock no longer contains what this row took, so that is added back. With 7 left and
        // 3 in the row, inStock_ is 10 and the quantity may be raised to 10.
        inStock_ = onHand() + INTL.Qty;
        return true;
    }

    void PrimeFields() override { primeLot(ctx); }
    bool StoresWhenPrimed() const override { return false; }

    bool TakeCompleted() override {
        // Qty must be converted before the base completes the row: the sum over the other lots in
        // quantityFits reads it from the table.
        INTL.Qty = inInventoryUnit();
        return UpdateForm::TakeCompleted();
    }

    bool takesStock() const { return INT2.TransCode != kIncomingLine; }

    Decimal inInventoryUnit() {
        return INGETCONVUNIT(ctx, item_.UnitSetID, INTL.UnitID, item_.Inventory_Unit, INTL.QT);
    }

    // Shared by the selection list and onHand, so both see the same lots. The condition in
    // entry_.offered names vIL, so a query that uses this must have the view under that alias.
    Sql lotsOffered() const {
        return Sql::allOf({Sql("vIL.ItemID = ? and vIL.LocationID = ? and vIL.PeriodID = ? and vIL.EndQty > 0",
                               INT2.ItemID, INT2.LocationID, INT2.PeriodID),
                           entry_.offered});
    }

    Decimal onHand() {
        return sql.decimal("select EndQty from DBA.VINLOT vIL where ? and LotID = ?", lotsOffered(), INTL.LotID);
    }

    void selectLot() {
        runLookup([this](Context&) {
            return Lookup{.name = "SelectLot",
                          .caption = "Select Lot",
                          .rows = from(vIL)
                                      .join(INL2, "(INL2.ItemID, INL2.PeriodID, INL2.LocationID, INL2.LotID) = "
                                                  "(vIL.ItemID, vIL.PeriodID, vIL.LocationID, vIL.LotID)")
                                      .where(lotsOffered()),
                          .columns = {{"Lot ID", vIL.LotID, 100},
                                      {"Expired", INL2.Expired, 50},
                                      {"Manual Ref.", INL2.ManualRef, 80},
                                      {"Stock On Hand", vIL.EndQty, 70}},
                          .key = vIL.LotID};
        });
    }

    void readLot() {
        // For an unknown lot the empty record also clears the three fields, so nothing stays
        // behind from a lot typed earlier.
        const auto known = INL2.Find(INT2.ItemID, INT2.PeriodID, INT2.LocationID, INTL.LotID).value_or(record::INLOT{});
        INTL.Expired = known.Expired;
        INTL.ManualRef = known.ManualRef;
        INTL.OrderNo = known.OrderNo;
        // Unlike in Init, nothing is added back: this runs for a lot just chosen, from which the
        // row has not yet taken stock.
        inStock_ = onHand();
    }

    bool lotFits() {
        // An empty lot passes here, since required() on the entry deals with it.
        if (INTL.LotID.empty())
            return true;
        // A line may hold a lot only once; more of the same lot belongs in the quantity of its
        // row.
        if (INTL.Find(INT2.SiteID, INT2.Sys, INT2.LineNo, INTL.LotID))
            return refuse(fmt::format("Lot {} is already on this line.", INTL.LotID));
        if (takesStock() && inStock_ <= 0)
            return refuse(fmt::format("Lot {} is not available at {}.", INTL.LotID, INT2.LocationID));
        return true;
    }

    bool quantityFits() {
        if (INTL.QT < 0)
            return refuse("Minus Qty is not allowed");
        // Incoming lines have no upper limit, neither by lot nor by line. Without a lot there is
        // no stock to compare with.
        if (!takesStock() || INTL.LotID.empty())
            return true;
        const Decimal wanted = inInventoryUnit();
        if (wanted > inStock_)
            return refuse(fmt::format("Lot {} has only {} {}.", INTL.LotID, inStock_.text(), item_.Inventory_Unit));
        // Leaves out the stored row of this lot, whose old quantity would otherwise count on top
        // of the new one. With 10 available and 6 in other lots, 4 passes and 5 is refused.
        const Decimal otherLots = sql.decimal(
            "select sum(Qty) from DBA.INTransLot where SiteID = ? and Sys = ? and LineNo = ? and LotID <> ?",
            INT2.SiteID, INT2.Sys, INT2.LineNo, INTL.LotID);
        if (otherLots + wanted > entry_.available)
            return refuse(fmt::format("The lots of this line cannot add up to more than {} {}.",
                                      entry_.available.text(), item_.Inventory_Unit));
        return true;
    }

    // The false lets a check show its reason and fail in one return statement.
    bool refuse(std::string reason) {
        tell(warning(std::move(reason)));
        return false;
    }

    LotEntry entry_;
    record::INItem item_;
    /// What the lot has at the location, counting what this row has already taken.
    Decimal inStock_;

    // Both controls exist before the constructor body runs, which sets their rules and places them
    // in the layout.
    CodeField& lot_ = make<CodeField>(entry(INTL.LotID), "LOOKUP:LOTID", vIL.LotID, [this] { selectLot(); });
    Control& quantity_ = entry(INTL.QT);
};

} // namespace

// INT2 must hold the line already. Clear comes first, as it would otherwise wipe the copied keys;
// the lot and the quantity are left for the user.
void primeLot(Context& ctx) {
    auto& INTL = ctx.INTL;
    const auto& INT2 = ctx.INT2;
    INTL.Clear();
    INTL.SiteID = INT2.SiteID;
    INTL.Sys = INT2.Sys;
    INTL.LineNo = INT2.LineNo;
    INTL.ItemID = INT2.ItemID;
    INTL.LocationID = INT2.LocationID;
    INTL.PeriodID = INT2.PeriodID;
    INTL.TransCode = INT2.TransCode;
    INTL.UnitID = INT2.UnitID;
}

void runLotForm(const LotEntry& entry) {
    runWindow<LotForm>(entry);
}

// The three numbers are ignored, because the form takes the line from INT2. No condition on the
// lots is given.
void FINTRANSLOT(int, int, int, Decimal stockAvailable) {
    runLotForm({.name = "FINTransLot", .available = stockAvailable});
}

// Offers only lots recorded on the given receipt line. The line's own quantity is added to the
// remainder: with 4 remaining and 6 on the line, its lots may reach 10.
void FINTRANSLOT_IO(const std::string& receiptNo, int receiptLine, Decimal remaining) {
    runLotForm({.name = "FINTransLot_IO",
                .offered = Sql("vIL.LotID in (select l.LotID from DBA.INTransLot l join DBA.INTransHdr h "
                               "using (SiteID, Sys) where h.TrNo = ? and l.LineNo = ?)",
                               receiptNo, receiptLine),
                .available = remaining + Context::current().INT2.Qty});
}

} // namespace korva
