/*
 * Edits a receipt line for goods that come off the last operation of a production order. The user
 * picks an operation, then one of its machine steps; the step proposes machine, quantity and
 * location, and these decide whether the goods are kept by lot. operationKey_ and lotLine_ carry
 * those decisions between the handlers, while INT2 holds the line itself. On closing, the quantity
 * is checked against the step's progress, and the line and its lot are stored in one transaction.
 */
#include "korva/receipt.h"

#include "common/codes.h"
#include "common/goods_line_form.h"
#include "common/line_quantity.h"
#include "line_lot.h"
#include "order_progress.h"
#include "platform/ui/zubsql1.h"
#include "platform/vardolinek/vardolinek.h"
#include "receipt_kind.h"

#include <fmt/core.h>

namespace korva {
namespace {

// SELECTMFLOCATION_TRF narrows the list for modes 1 and 2; this value reaches its default branch.
constexpr int kLocationsOfAnyType = 3;

/// What one machine step of an order's last operation has produced. The line keeps the step's sequence in InvDiscAmt,
/// its machine in OrderNo, the operation's key in Numeric1 and the rejects in QTY_INV.
class ReceiptLineForm : public GoodsLineForm {
public:
    explicit ReceiptLineForm(Context& ctx)
        : GoodsLineForm(ctx, {.name = "FProductReceiptDtl",
                              .caption = "Update Receive FG/Product Detail",
                              .rights = rights::FProductReceiptDtl,
                              .kind = kReceiptKind,
                              .blockedCodes = BlockedCodes::Refused}) {
        // Operation and step can be entered for a new line but not changed on a stored one, whose
        // quantity is already counted in that step's progress.
        operation_.enable(inserting());
        operation_.entry.width(kUnitWidth).onAccepted([this] { takeOperation(); });
        sequence_.enable(inserting());
        sequence_.entry.width(kUnitWidth).onAccepted([this] { takeSequence(); });
        quantity.prompt("&Quantity Result:").onAccepted([this] { takeQuantity(); });
        unit.enabledWhen([this] { return inserting() || !byVolume(); });
        // The reason field is disabled while there are no rejects, so a reason left from an
        // earlier entry could not be removed by hand. Going back to 0 clears it here.
        rejects_.onAccepted([this] {
            if (INT2.QTY_INV == 0)
                INT2.ReasonID = 0;
        });
        reason.enabledWhen([this] { return INT2.QTY_INV != 0; });
        location_.enabledWhen([this] { return !readOnly(); });
        location_.entry.required().onAccepted([this] { takeLocation(); });
        location_.describedBy("LOC:TOLOCDESC", INL.Description);

        layout(tabs(page("&General",
                         form(row(operation_.prompt("&Operation No:"), sequence_.prompt("&Sequence No. :"),
                                  entry(INT2.OrderNo).width(10).prompt("Machine ID:").readOnly(!inserting())),
                              itemRow("LOC:ITEMID"), quantityRow(), secondQuantityRow(),
                              row(rejects_.width(kQuantityWidth).prompt("Rejec&t Qty:"), reason),
                              location_.prompt("&Location ID:"), entry(INT2.Remarks).width(50).prompt("&Remarks:")),
                         lot_.shownWhen([this] { return lotLine_; }).keepRoom()),
                    volumePage(), extraFieldsPage, costLayersPage()),
               buttonRow());
    }

private:
    // The condition is a callback so that the list follows the key of the line in INT2 at the time
    // it is needed.
    Control& costLayersPage() {
        auto& layers = make<ZUBSQL1>("LIST");
        layers
            .SetView(from(INT8).join(INF, "INF.FIFO_ID = INT8.FIFO_ID"), {{"FIFO", INT8.FIFO_ID, 40},
                                                                          {"Date", INF.FIFO_Date, 48},
                                                                          {"QT", INT8.QT, 60},
                                                                          {"COGSUnit", INT8.COGSUnit, 60},
                                                                          {"COGSUnit2", INT8.COGSUnit2, 60}})
            .SetWhereClause([this] { return lineKey(INT2); });
        return page("&FIFO/LIFO", layers).named("TAB:FIFO").shownWhen([this] {
            return item.CostMethod == "FIFO" || item.CostMethod == "LIFO";
        });
    }

    // Opening.

    void PrimeFields() override {
        // The base class fills its defaults first, then the order's values replace them.
        GoodsLineForm::PrimeFields();
        INT2.ProjectID = INT4.ProjectID;
        INT2.ItemID = order_.ItemID;
        INT2.UnitID = order_.UnitID;
        INT2.Description = sql.text("select Description from INItem where ItemID = ?", order_.ItemID);
    }

    bool Init() override {
        // PrimeFields copies from order_, so the order is loaded before the base class opens the
        // line. An order that is not found leaves an empty record.
        order_ = MFOH2.FindWhere("TrNo = ?", INT4.OrderNo).value_or(record::MF_OrderHdr{});
        if (!GoodsLineForm::Init())
            return false;
        useItem(INT2.ItemID);
        // With ManualCalc_ at 1 the price is taken afresh from the item's purchase price,
        // converted to the line's unit. This also replaces the price of a stored line when it is
        // opened.
        if (INT4.ManualCalc_ == 1)
            INT2.UnitPrice = sql.decimal("select Unit_Conv(UnitSetID, ?, Purchase_Unit, Purchase_Price) from INItem "
                                         "where ItemID = ?",
                                         INT2.UnitID, INT2.ItemID);
        if (inserting()) {
            offerSecondQuantityForUnit();
            lot_.nameAfterOrder();
            return true;
        }
        // Set before receivedByLot is called, because that looks the operation up by this key.
        Glo.OperSys2 = operationKey_ = INT2.Numeric1.whole();
        // When the second unit is the inventory unit, both quantities measure the same thing and
        // must be equal.
        if (item.UNIT2 == item.Inventory_Unit)
            INT2.QTY2 = INT2.Qty;
        // readStored has to come first: it also loads the lot into the form. A line with a stored
        // lot remains a lot line even if its item or location would no longer ask for one.
        lotLine_ = lot_.readStored() || receivedByLot();
        return true;
    }

    // Goods are received by lot when they leave the last operation and both item and location call
    // for it. The answer depends on operationKey_ and INT2.LocationID, so lotLine_ must be worked
    // out again after either changes. An unknown operation gives false.
    bool receivedByLot() const {
        const auto operation = MFOD3.Find(operationKey_);
        return operation && operation->NextOperNo == kLastOperation &&
               keptByLot(item, INL.Find(INT2.LocationID).value_or(record::INLOCATION{}));
    }

    // The fields.

    /// Opens a lookup that would change the line, unless the receipt has been approved.
    Control::Handler whileOpen(Control::Handler lookup) {
        // The approval is tested when the lookup is opened, not when the handler is built.
        return [this, lookup = std::move(lookup)] {
            if (!refusedAsApproved(exclamation("It cannot be changed.")))
                lookup();
        };
    }

    void takeOperation() {
        // A step means something only within its operation.
        if (operation_.entry.changed()) {
            // The machine goes too, since it was copied from the step. With the step at 0, TakeOk
            // holds the line back until a new one is chosen.
            INT2.InvDiscAmt = operationKey_ = 0;
            INT2.OrderNo.clear();
        }
        if (const auto refusal = whyNotLastOperation(ctx, INT4.OrderNo, INT2.OrderLineNo))
            return refuseAndClear(operation_.entry, *refusal);
        // The operation stands for the thread's lookups even when its predecessor has not reached it yet.
        Glo.OperNo = INT2.OrderLineNo;
        if (const auto refusal = whyNotReached(ctx, INT4.OrderNo, INT2.OrderLineNo))
            return refuseAndClear(operation_.entry, *refusal);
    }

    // Turns the chosen step into proposals for the rest of the line. The operation's key comes
    // first, because both the progress and the lot test are found through it; an unknown operation
    // sets the key to 0 and leaves the proposals out.
    void takeSequence() {
        const auto operation = operationOf(ctx, INT4.OrderNo, INT2.OrderLineNo);
        Glo.OperSys2 = operationKey_ = operation ? operation->Sys2 : 0;
        if (operation) {
            const StepProgress progress = progressOf(ctx, operationKey_, sequence());
            if (const auto refusal = whyNotFromStep(progress, sequence()))
                return refuseAndClear(sequence_.entry, *refusal);
            // value() throws when there is no step, so it is read only after whyNotFromStep has
            // had the chance to refuse.
            INT2.OrderNo = progress.step.value().McID;
            // Progress is counted in the order's unit, while QT is in the line's.
            INT2.QT = converted(proposedQuantity(progress), order_.UnitID, INT2.UnitID);
            // An operation without a routed location leaves the line's own in place. This must
            // precede receivedByLot, which reads the location.
            INT2.LocationID = routedLocation(ctx, order_, *operation).value_or(INT2.LocationID);
            location_.refresh();
            lotLine_ = receivedByLot();
            lot_.offerChoice(lotLine_);
        }
        takeQuantity();
    }

    // A lot line with a named lot but no quantity sends the user back to the quantity; otherwise
    // the dependent amounts are derived.
    void takeQuantity() {
        if (lotLine_ && lot_.named() && INT2.QT == 0)
            quantity.select();
        else
            deriveQuantities();
    }

    // Moving the line changes more than the field: its lots are removed, the lot rule is tested
    // for the new location, and quantity and amounts are recalculated. An unchanged entry returns
    // early so that the lots survive it.
    void takeLocation() {
        if (!location_.entry.changed())
            return;
        // The location must be unblocked and belong to the line's site and the receipt's entity.
        // The lookup filters by ranges of both, so a location listed there can still be refused
        // here.
        if (!sql.exists("select from INLOCATION l join INWAREHOUSE w on w.ID = l.WarehouseID "
                        "where l.LocationID = ? and l.Blocked = 0 and w.SiteID = ? and w.EntityID = ?",
                        INT2.LocationID, INT2.SiteID, INT4.EntityID))
            return location_.entry.refuse();

        // Goods that have since been used cannot be taken out of their lot, and then they stay where they are.
        bool hadLots = false;
        if (!attempt(ctx, [&] { hadLots = removeLots(); }))
            return location_.entry.refuse();
        lotLine_ = receivedByLot();
        // Once lots have been removed, cancelling the form would leave the line without them.
        if (hadLots || lotLine_)
            forbidCancel();
        // The second quantity may have been weighed and typed, so it is left alone.
        INT2.Qty = inventoryQuantity(ctx, item, INT2, INT2.QT);
        // The price applies to the inventory quantity for goods by volume and to the entered
        // quantity otherwise. At a price of 5, with QT 10 and Qty 20, the amount is 100 by volume
        // and 50 if not.
        INT2.NetAmt = INT2.GrossAmt = INT2.UnitPrice * (byVolume() ? INT2.Qty : INT2.QT);

        // A missing balance only informs the user; the new location is kept.
        if (!INT2.ItemID.empty() && !INI27.Find(INT2.ItemID, INT2.LocationID, INT2.PeriodID))
            tell({fmt::format(
                      "Item Balance for ItemID={} LocationID={} PeriodID={} is not exist|It will be created by now.",
                      INT2.ItemID, INT2.LocationID, INT2.PeriodID),
                  "Information", MessageIcon::Information});
    }

    // Closing.

    bool TakeOk() override {
        // The checks below stop at the first failure, so the user is sent to one field at a time.
        // A missing operation or step selects its field without a message.
        if (!extraFields.requireCodes() || refusedAsApproved({"Cannot insert/update approved transaction detail"}))
            return false;
        if (INT2.QT < 0) {
            // Qty was derived from the refused quantity, so it is reset along with it.
            INT2.Qty = 0;
            refuseAndClear(quantity, exclamation("Quantity result can't have minus value", "Warning!"));
        } else if (INT2.QTY2 < 0) {
            refuseAndClear(secondQuantity, exclamation("Secondary quantity can't have minus valus", "Warning!"));
        } else if (INT2.OrderLineNo == 0) {
            operation_.entry.select();
        } else if (sequence() == 0) {
            sequence_.entry.select();
        } else if (const auto refusal = overload()) {
            refuse(quantity, *refusal);
        } else {
            return true;
        }
        return false;
    }

    // Adds what a finished line needs beyond TakeOk: a location and a quantity. Negative
    // quantities were already refused there, so a nonzero one is positive.
    bool TakeViewOk() override {
        if (!TakeOk())
            return false;
        if (INT2.LocationID.empty())
            return refuse(location_.entry, exclamation("Location not completed!", "Warning!"));
        return INT2.QT != 0 || refuse(quantity, exclamation("Qty cannot be emptied.", "Error"));
    }

    /// The order's progress is counted in the order's unit, and includes the line as it is stored now.
    std::optional<Message> overload() {
        // Changing a stored 40 to 55 passes both figures on, which lets the 40 already in the
        // progress be told apart from new output. A new line has no stored record and passes an
        // empty one.
        const auto stored = INT2.Find(INT2.SiteID, INT2.Sys, INT2.LineNo).value_or(record::INTransDtl{});
        return whyOverload(progressOf(ctx, operationKey_, sequence()), converted(INT2.QT, INT2.UnitID, order_.UnitID),
                           converted(stored.QT, stored.UnitID, order_.UnitID), order_.AllowOverQty == 1);
    }

    bool TakeCompleted() override {
        // Init reads the key back from Numeric1 when the line is opened again.
        INT2.Numeric1 = operationKey_;
        // Line and lot are stored together, so a failure in the lot does not leave a line whose
        // quantity its lots do not match.
        db.atomically([this] {
            // Storing a line that has lots puts their total back into the buffer.
            const Decimal received = INT2.QT;
            // The line goes first, because store attaches lots to a line that already exists and
            // reads it back at the end.
            GoodsLineForm::TakeCompleted();
            if (lotLine_)
                lot_.store(received);
        });
        return true;
    }

    int sequence() const { return INT2.InvDiscAmt.whole(); }

    // Amounts pass through unchanged when the units are equal or either one is missing; otherwise
    // the item's unit set supplies the conversion.
    Decimal converted(Decimal amount, const std::string& fromUnit, const std::string& toUnit) {
        const bool asItIs = fromUnit == toUnit || fromUnit.empty() || toUnit.empty();
        return asItIs ? amount : INGETCONVUNIT(ctx, item.UnitSetID, fromUnit, toUnit, amount);
    }

    void refuseAndClear(Control& field, const Message& why) {
        // Emptied through the binding, so the variable behind the field is cleared as well and
        // later checks do not see the refused value.
        field.binding().set({});
        refuse(field, why);
    }

    record::MF_OrderHdr order_;
    // Key of the chosen operation, or 0 while none is known. It is kept apart from INT2.Numeric1,
    // which receives it on closing.
    int operationKey_ = 0;
    // Whether completing the line must also store a lot.
    bool lotLine_ = false;

    CodeField& operation_ =
        make<CodeField>(entry(INT2.OrderLineNo), "LOOKUP:OPERNO", MFOD3.OperNo, whileOpen(SELECTOPERNORCP));
    // The machine lookup filters on Glo.OperNo, so the operation on the line is put there just
    // before it opens.
    CodeField& sequence_ = make<CodeField>(entry(INT2.InvDiscAmt, "n9"), "LOOKUP:SEQUENCE", MFOD2.Seq, [this] {
        Glo.OperNo = INT2.OrderLineNo;
        SELECTMACHINEPRODUCTION();
    });
    Control& rejects_ = entry(INT2.QTY_INV, "n20.4");
    CodeField& location_ = make<CodeField>(entry(INT2.LocationID), "LOOKUP:LOCATION", INL.LocationID,
                                           whileOpen([] { SELECTMFLOCATION_TRF(kLocationsOfAnyType); }));
    LineLot& lot_ = make<LineLot>(whileOpen(SELECTLOTIDREC));
};

} // namespace

void FPRODUCTRECEIPTDTL() {
    runWindow<ReceiptLineForm>();
}

} // namespace korva
