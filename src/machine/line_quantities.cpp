/*
 * Shows and edits the quantities of a usage line: what was made, in a unit the user picks, and
 * what was rejected and why. The made quantity is converted into the item's inventory unit and
 * second unit whenever the quantity or order changes, and again before booking. When a step would
 * be overfilled, the panel falls back to the last figures remembered.
 */
#include "line_quantities.h"

#include "line_rules.h"
#include "platform/vardolinek/vardolinek.h"

namespace korva::machine {
namespace {

constexpr const char* kQuantity = "n17.4";

} // namespace

LineQuantities::LineQuantities(Window& window)
    : Control(window, Kind::Group, "GROUP1"), Buffers(window.ctx), made(window.entry(MCD.QT, kQuantity)),
      unit(window.make<FileDropClass>("MCD:UNITID", MCD.UnitID,
                                      [this] {
                                          // Reads item_ each time the list is filled, so readItem
                                          // must reset the queue after changing the item.
                                          return Sql("select UnitID, UnitID from INUNITSETDTL "
                                                     "where UnitSetID = ? order by UnitID",
                                                     item_.UnitSetID);
                                      })),
      rejected(window.entry(MCD.Qty_Reject, kQuantity)),
      reason(window.make<FileDropClass>(
          "LOC:REASON", MCD.ReasonID,
          [] { return Sql("select ReasonID, Description from QZREASON where Trans = 0 order by ReasonID"); })),
      ctx_(window.ctx) {
    made.prompt("&Quantity Result:").onAccepted([this] {
        convert();
        completed_ = completedWithLine(ctx_);
    });
    unit.onAccepted([this] { MCD.Qty = inUnit(item_.Inventory_Unit); });

    text("Quantity");
    contain({&window.form(
        window.row(window.output(MCD.ItemID).width(17).prompt("Item ID:"),
                   window.output("LOC:ITEMDESC", item_.Description).width(40)),
        window.row(window.output("LOC:QTYORDER", ordered_, kQuantity).prompt("Quantity Order:"),
                   window.output("LOC:QTYCMP", completed_, "n-18.4").prompt("Qty Complete:")),
        window.row(made, unit, window.stretch(), window.output(MCD.Qty, kQuantity),
                   window.output("LOC:INVENTORYUNIT", item_.Inventory_Unit).width(5),
                   window.output(MCD.QTY2, kQuantity), window.output("LOC:UNIT2", item_.UNIT2).width(5)),
        window.row(rejected.prompt("Quantity Re&ject:"), reason.width(25).prompt("Reason of Reject :")))});
}

void LineQuantities::readItem() {
    item_ = INI26.Find(MCD.ItemID).value_or(record::INItem{});
    unit.ResetQueue();
}

void LineQuantities::takeOrder(const record::MF_OrderHdr& order) {
    MCD.ItemID = order.ItemID;
    readItem();
    // An item that cannot be found has no production unit, so the order's own unit is used.
    MCD.UnitID = item_.ItemID.empty() ? order.UnitID : item_.ProductionUnit;
    convert();
}

void LineQuantities::showStep(const record::MF_OrderDtlMch& step) {
    ordered_ = step.Qty_ordered;
    completed_ = step.Qty_completed;
    // The step's figures become the ones an overload refusal returns to.
    remember();
}

void LineQuantities::clear() {
    MCD.QT = MCD.Qty = MCD.QTY2 = MCD.Qty_Reject = 0;
    MCD.ReasonID = 0;
}

void LineQuantities::convert() {
    MCD.Qty = inUnit(item_.Inventory_Unit);
    MCD.QTY2 = inUnit(item_.UNIT2);
}

void LineQuantities::refuseOverload() {
    ctx_.tell({"Overload quantity of product receipt", "Machine Usage", MessageIcon::Information});
    completed_ = passed_.completed;
    MCD.QT = passed_.QT;
    // With no quantity to go back to, the unit the user picked is kept.
    if (MCD.QT != 0)
        MCD.UnitID = passed_.UnitID;
    MCD.Qty = passed_.Qty;
    MCD.QTY2 = passed_.QTY2;
    made.select();
}

// Converts from the quantity as entered, not from an earlier result, so repeated calls do not add
// up rounding.
Decimal LineQuantities::inUnit(const std::string& target) const {
    return INGETCONVUNIT(ctx_, item_.UnitSetID, MCD.UnitID, target, MCD.QT);
}

} // namespace korva::machine
