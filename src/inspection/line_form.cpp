/*
 * Edits one line of an inspection: how much of a finished-goods receipt line was rejected, where
 * it lies and why. Data flows from the order to the receipt, then to item, unit and location, and
 * each step fills or clears what follows it. The location decides whether the quantity is typed or
 * comes from lots. What is left of the receipt is worked out in SQL for display and for the lot
 * dialog, while the check on OK compares the quantity with the stock on hand. The header buffer
 * INT4 must already hold the inspection, since its date and time fix the moment of that stock.
 */
#include "korva/inspection.h"

#include "common/codes.h"
#include "common/goods_line_form.h"
#include "inspection_kind.h"
#include "platform/beldu/beldu.h"
#include "platform/taspo/taspo.h"
#include "platform/vardolinek/lot_form.h"
#include "platform/vardolinek/vardolinek.h"
#include "receipt_remainder.h"

#include <fmt/core.h>
#include <utility>

namespace korva {
namespace {

/// What was rejected of one receipt line. The line keeps the production order in ROTNo, the receipt's number in OrderNo
/// and the receipt's line in OrderLineNo.
class InspectionLineForm : public GoodsLineForm {
public:
    explicit InspectionLineForm(Context& ctx)
        : GoodsLineForm(ctx, {.name = "FInspectionReceiveDtl",
                              .caption = "Update Inspection Detail",
                              .rights = rights::FInspectionReceiveDtl,
                              .kind = kInspectionKind,
                              .opensFrozenLots = true}) {
        // The receipt is matched against the order, so the order is locked as soon as a receipt is
        // named. forgetReceipt empties OrderNo and thereby opens the order again.
        order_.readOnlyWhen([this] { return !inserting() || !INT2.OrderNo.empty(); });
        order_.entry.onAccepted([this] { takeOrder(); });
        receipt_.readOnly(!inserting());
        receipt_.entry.onAccepted([this] { takeReceipt(); });
        location_.readOnly(!inserting());
        location_.entry.onAccepted([this] { takeLocation(); });
        location_.describedBy("LOC:TOLOCDESC", INL.Description);
        // With lots the quantity is not typed: the lot group's second callback runs takeQuantity
        // instead, so the derived quantities follow either way.
        quantity.prompt("&Qty Reject:").readOnlyWhen([this] { return byLot_; }).onAccepted([this] { takeQuantity(); });
        unit.enabledWhen([this] { return !byLot_ && !byVolume(); });
        diameter.show();

        // The lot dialog gets a fresh remainder in the inventory unit. remaining_ would not do,
        // because showRemainder may have converted it to the order's unit.
        Control& lots = lotGroup([this] { FINTRANSLOT_IO(INT2.OrderNo, INT2.OrderLineNo, remainder()); },
                                 [this] {
                                     takeQuantity();
                                     showRemainder();
                                 });
        layout(
            tabs(page("&General",
                      form(order_.prompt("&Order No:"),
                           row(receipt_.prompt("Receipt &No:"), output(INT2.OrderLineNo).width(4).prompt("Line No:")),
                           itemRow("INT2:ITEMID"),
                           row(output("LOC:QTYCMP", remaining_).width(kQuantityWidth).prompt("Qty Receipt FG:"),
                               output("MFOH2:UNITID", orderUnit_).width(kUnitWidth)),
                           row(location_.prompt("&Location ID:"), label("( Allow Minus )")
                                                                      .named("ALLOWMINUS")
                                                                      .shownWhen([this] { return allowMinus_; })
                                                                      .keepRoom()),
                           quantityRow(), secondQuantityRow(), reason,
                           entry(INT2.Remarks).width(50).prompt("&Remarks:")),
                      lots.shownWhen([this] { return byLot_; }).keepRoom()),
                 volumePage(), extraFieldsPage),
            buttonRow());
    }

private:
    // Opening.

    void PrimeFields() override {
        GoodsLineForm::PrimeFields();
        INT2.ProjectID = GLO.DefaultProjectID;
    }

    bool Init() override {
        if (!GoodsLineForm::Init())
            return false;
        // An existing line does not store the members that steer the form, so they are rebuilt
        // here. useItem goes first: showRemainder converts with the item's units, and readLocation
        // needs the item to decide on lots. orderUnit_ must be read before showRemainder, which
        // skips the conversion while it is empty.
        if (!inserting()) {
            useItem(INT2.ItemID);
            orderUnit_ = sql.text("select UnitID from MF_OrderHdr where TrNo = ?", INT2.ROTNo);
            showRemainder();
            readLocation();
        }
        return true;
    }

    // The order and the receipt.

    void takeOrder() {
        // A typed number has not passed through the lookup, so the site, entity and period ranges
        // are tested again here. The second query runs only for an order that passed the first,
        // and asks for an operation at the work center of the inspection's type.
        if (!sql.exists("select from MF_OrderHdr where TrNo = ? and Void_ = 0 and Status in (?, ?) "
                        "and SiteID between ? and ? and EntityID = ? and PeriodID between ? and ?",
                        INT2.ROTNo, OrderStatus::Running, OrderStatus::Received, GLO.SiteID1, GLO.SiteID2,
                        GLO.CurrentEntityID, GLO.Period1, GLO.Period2)) {
            INT2.ROTNo.clear();
            order_.entry.select();
        } else if (!sql.exists("select from MF_OrderHdr join MF_OrderDtl using (SiteID, Sys) "
                               "where TrNo = ? and coalesce(WCID, '') = ?",
                               INT2.ROTNo, QZT.WCID)) {
            INT2.ROTNo.clear();
        }
    }

    void lookUpReceipt() {
        SELECTPOREJECT();
        // vMFIS is read only after a completed lookup; after a cancelled one its row is no choice
        // of the user's, and 0 stands for nothing picked.
        pickedLine_ = ctx.GLOBALRESPONSE == Response::Completed ? vMFIS.LineNo : 0;
    }

    void takeReceipt() {
        const int pickedLine = std::exchange(pickedLine_, 0);
        // Picking another line of the same receipt leaves the text as it was, so the changed test
        // alone would miss it.
        if (pickedLine == 0 && !receipt_.entry.changed())
            return;
        // Lots already stored belong to the receipt they were chosen for, so the receipt stays as
        // long as there are any.
        if (sql.exists("select from INTransLot where ?", lineKey(INT2))) {
            tell(warning("It cannot be changed"));
            return receipt_.entry.putBack();
        }
        // A typed number stands for the receipt's first line; any other is picked from the lookup.
        const auto receipt = vMFIS.FindWhere("TrNo = ? and LineNo >= ?", INT2.OrderNo, pickedLine);
        if (!receipt)
            return forgetReceipt();

        // Both conditions on TrNo are needed: the first finds the receipt's order, the second
        // demands that it is the order this line names. A receipt of another order therefore finds
        // nothing and is refused.
        const auto order = MFOH2.FindWhere("TrNo = ? and TrNo = ? and Status >= ? and MF_GetQtyCompleted(TrNo) > 0",
                                           receipt->OrderNo, INT2.ROTNo, OrderStatus::Received);
        if (!order)
            return receipt_.entry.refuse();
        if (stockOnHand(order->ItemID, order->LocationID) <= 0) {
            tell({fmt::format("ItemID {} have no Stock On Hand", order->ItemID), "Inspection Receive",
                  MessageIcon::Information});
            return forgetReceipt();
        }

        // useItem must precede the assignments below, since byVolume and the fields of item depend
        // on it.
        useItem(order->ItemID);
        orderUnit_ = order->UnitID;
        INT2.OrderLineNo = receipt->LineNo;
        INT2.ItemID = item.ItemID;
        INT2.Description = item.Description;
        INT2.UnitID = byVolume() ? item.VolumeUnit : order->UnitID;
        // The receipt line is read through RECFG2 because INT2 holds the line being edited. If it
        // is not found, the empty record leaves the location blank, and TakeOk does not accept a
        // blank location.
        INT2.LocationID =
            RECFG2.Find(receipt->SiteID, receipt->Sys, receipt->LineNo).value_or(record::INTransDtl{}).LocationID;
        // This waits until OrderNo, OrderLineNo, item and orderUnit_ are set, as the remainder is
        // computed from them.
        showRemainder();
        startAtLocation();
    }

    // Undoes what takeReceipt derives but keeps ROTNo, so that another receipt of the same order
    // can be chosen.
    void forgetReceipt() {
        for (std::string* text :
             {&INT2.OrderNo, &INT2.ItemID, &INT2.UnitID, &INT2.Description, &INT2.LocationID, &orderUnit_})
            text->clear();
        INT2.OrderLineNo = 0;
        INT2.QT = INT2.Qty = INT2.QTY2 = remaining_ = 0;
        useItem({});
        readLocation();
        receipt_.entry.select();
    }

    // Rejections already stored count, this line's own included. A receipt line of 100 pieces from
    // which a saved line rejects 8 gives 92 when that line is opened again.
    Decimal remainder() {
        return sql.decimal("select ?", leftToInspect(Sql("?", INT2.OrderNo), Sql("?", INT2.OrderLineNo)));
    }

    // A volume item's remainder is a count and is shown as it is. Otherwise it goes from the
    // inventory unit to the order's: with 12 pieces to a box, 240 pieces left show as 20 boxes.
    void showRemainder() {
        remaining_ = remainder();
        if (!byVolume() && !orderUnit_.empty())
            remaining_ = INGETCONVUNIT(ctx, item.UnitSetID, item.Inventory_Unit, orderUnit_, remaining_);
    }

    // The location and the quantity.

    void takeLocation() {
        // Merely passing through the field must not remove the lots.
        if (!location_.entry.changed())
            return;
        if (!INL.Find(INT2.LocationID))
            INT2.LocationID.clear();
        // The lots were chosen from the stock of the other location.
        if (removeLots()) {
            INT2.QT = 0;
            Reset();
        }
        startAtLocation();
    }

    // The order matters: readLocation may switch the line to the inventory unit, and
    // convertQuantity has to work with the unit that results. With lots the quantity starts at 0,
    // because only chosen lots may fill it.
    void startAtLocation() {
        readLocation();
        if (byLot_)
            INT2.QT = 0;
        convertQuantity();
    }

    /// Where stock may go below zero, it is not followed by lot either.
    void readLocation() {
        // An empty or unknown location yields a default record, so the flags are set anew in every
        // case and none survives from the location before.
        const auto location = INL.Find(INT2.LocationID).value_or(record::INLOCATION{});
        allowMinus_ = location.AllowMinus == 1;
        byLot_ = keptByLot(item, location) && !allowMinus_;
        // With lots the unit field is disabled, so the line is put on the inventory unit here.
        if (byLot_)
            INT2.UnitID = item.Inventory_Unit;
        location_.refresh();
    }

    void takeQuantity() {
        deriveQuantities();
        // On a changed line a quantity of 0 drops the reason; TakeOk asks for one only when
        // something is rejected.
        if (changing() && INT2.QT == 0)
            INT2.ReasonID = 0;
    }

    Decimal stockOnHand(const std::string& itemId, const std::string& location) {
        return sql.call("MF_StockOnHand", itemId, location, INT2.PeriodID, INT4.TrDate, INT4.TrTime, 1).decimal();
    }

    // Closing.

    bool TakeOk() override {
        // The checks run from the order down to the lots, and the first that fails ends the
        // attempt. The lots come last because that check reads stored rows and not the fields on
        // the form.
        if (refusedAsApproved({"Cannot insert/update approved transaction detail"}))
            return false;
        if (INT2.ROTNo.empty())
            return refuse(order_.entry, exclamation("Order No must be entry !"));
        if (INT2.OrderNo.empty())
            return refuse(receipt_.entry, exclamation("Receipt No must be entry !"));
        if (INT2.LocationID.empty()) {
            location_.entry.select();
            return false;
        }
        if (!stockSuffices())
            return refuse(quantity, exclamation(changing() && !byLot_ ? "Quantity reject over estimate !"
                                                                      : "Quantity issue over estimate !"));
        if (INT2.QT != 0 && reason.Shown().empty())
            return refuse(reason, exclamation("Reason must be filled.", "Warning!"));
        return lotsAreTheOrders();
    }

    bool TakeViewOk() override { return TakeOk(); }
    /// Wrong lots are put right before the form is left, wherever they still can be.
    bool MayCancel() override { return readOnly() || viewOnly() || lotsAreTheOrders(); }

    /// What the line has already stored, its lots included, has left the stock and is not needed a second time.
    bool stockSuffices() {
        // Suppose the stored line took 20 and 30 are still on hand. Raising it to 45 needs 25 more
        // and passes; raising it to 55 needs 35 and is refused. With lots only a stock below zero
        // is refused here.
        const Decimal taken =
            sql.decimal("select Qty from INTransDtl where ? and LocationID = ?", lineKey(INT2), INT2.LocationID);
        return stockOnHand(INT2.ItemID, INT2.LocationID) >= (byLot_ ? 0 : INT2.Qty - taken);
    }

    /// A plant that does not number its lots names each after the order that made it.
    bool lotsAreTheOrders() {
        // The setting selects the lot column that must equal the line's order: OrderNo when lots
        // are numbered, LotID when they are not. Without numbering, a lot named A2 on a line for
        // order A1 is refused. The coalesce keeps a null order from hiding a mismatch, and a line
        // without lots passes.
        const bool numbered = GETCONFIG(ctx, "MF_UseLotAutonumber", 0) == 1;
        // The stored order counts: another user may have finished the line since this form read it.
        if (!sql.exists("select from INTransLot l join INTransDtl d using (SiteID, Sys, LineNo) "
                        "where ? and l.? <> coalesce(d.ROTNo, '')",
                        lineKey(INT2), Sql(numbered ? "OrderNo" : "LotID")))
            return true;
        return refuse(ok, exclamation(numbered ? "Lot ID must be in Receipt Finished Goods!"
                                               : "Lot ID must be same with Order No !"));
    }

    // Not kept on the line: takeReceipt takes it from the order found, and Init reads it again for
    // an existing line.
    std::string orderUnit_;
    /// In the order's unit.
    Decimal remaining_;
    /// The receipt line that the lookup has just given.
    int pickedLine_ = 0;
    // Set only by readLocation, so it is valid for the current item and location and must be
    // refreshed when either changes. It decides whether the quantity and unit can be edited and
    // whether the lots tab shows.
    bool byLot_ = false;
    bool allowMinus_ = false;

    CodeField& order_ =
        make<CodeField>(entry(INT2.ROTNo), "LOOKUPORDER", MFOH2.TrNo, [this] { SELECTORDERTOINSPECTION(QZT.WCID); });
    CodeField& receipt_ =
        make<CodeField>(entry(INT2.OrderNo), "LOOKUP:ORDERNO", vMFIS.TrNo, [this] { lookUpReceipt(); });
    CodeField& location_ =
        make<CodeField>(entry(INT2.LocationID), "LOOKUP:LOCATION", INL.LocationID, SELECTMFLOCATION1);
};

} // namespace

void FINSPECTIONRECEIVEDTL() {
    runWindow<InspectionLineForm>();
}

} // namespace korva
