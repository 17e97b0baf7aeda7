/*
 * Keeps the quantity, unit, second quantity and amount of a goods line in step. useItem loads the
 * item and its stock unit, on which the rest depends, so it comes first. Entries then pass through
 * convertQuantity or deriveQuantities, which write their results into the INT2 line buffer.
 */
#include "goods_line_form.h"

#include "line_quantity.h"

namespace korva {

GoodsLineForm::GoodsLineForm(Context& ctx, const Variant& variant) : InventoryLineForm(ctx, variant) {
    unit.prompt("&Unit ID:").onAccepted([this] {
        convertQuantity();
        offerSecondQuantityForUnit();
    });
    secondQuantity.prompt("Secondary Qty:").disable();
    reason.prompt("Reason of Re&ject :");
}

// An unknown item leaves a blank record, whose empty UNIT2 also closes the second quantity. The
// unit list is selected by the item's UnitSetID, so it is reset after the item changes.
void GoodsLineForm::useItem(const std::string& itemId) {
    item = INI26.Find(itemId).value_or(record::INItem{});
    stockUnit_ = byVolume() ? item.VolumeUnit : item.Inventory_Unit;
    unit.ResetQueue();
    secondQuantity.enable(!item.UNIT2.empty());
}

// With stock unit and UNIT2 both KG, entering in KG closes the field, while entering in BAG opens
// it.
void GoodsLineForm::offerSecondQuantityForUnit() {
    secondQuantity.enable(!item.UNIT2.empty() && (INT2.UnitID != stockUnit_ || item.UNIT2 != stockUnit_));
}

void GoodsLineForm::convertQuantity() {
    INT2.Qty = inventoryQuantity(ctx, item, INT2, INT2.QT);
    deriveQuantities();
}

void GoodsLineForm::deriveQuantities() {
    if (INT2.ItemID.empty() || INT2.LocationID.empty())
        return;
    deriveFromTotal(ctx, item, INT2);
    // Must come before the pricing below, which may use QTY2: a Qty of 12 at a price of 3 then
    // gives 36.
    if (item.UNIT2 == item.Inventory_Unit)
        INT2.QTY2 = INT2.Qty;
    if (item.PriceUnit2 == 1)
        INT2.GrossAmt = INT2.UnitPrice * INT2.QTY2;
    else if (!byVolume() && INT4.ManualCalc_ == 1 && INT2.QT == 0)
        INT2.GrossAmt = INT2.UnitPrice;
    INT2.NetAmt = INT2.GrossAmt;
}

bool GoodsLineForm::removeLots() {
    if (db.run("delete from INTransLot where ?", lineKey(INT2)).affected() == 0)
        return false;
    // The stored quantity went with the lots. Unless the buffer learns that, OK would not write the entered one again.
    const record::INTransDtl entered = INT2;
    INT2.Reread();
    // Only the record's fields are put back, so what Reread learned about the stored row is kept.
    static_cast<record::INTransDtl&>(INT2) = entered;
    return true;
}

bool GoodsLineForm::refuse(Control& field, const Message& why) {
    tell(why);
    field.select();
    return false;
}

Control& GoodsLineForm::itemRow(const char* name) {
    return row(output(name, item.ItemID).width(15).prompt("Item ID:"),
               output("INI26:DESCRIPTION", item.Description).width(35));
}

Control& GoodsLineForm::quantityRow() {
    return row(quantity.width(kQuantityWidth), unit.width(kUnitWidth), output(INT2.Qty).width(kQuantityWidth),
               output("QTY_UNIT", stockUnit_).width(kUnitWidth));
}

Control& GoodsLineForm::secondQuantityRow() {
    return row(secondQuantity.width(kQuantityWidth), output("INI26:UNIT2", item.UNIT2).width(kUnitWidth));
}

Control& GoodsLineForm::volumePage() {
    return volumeTab([this] { deriveQuantities(); }).shownWhen([this] { return byVolume(); });
}

} // namespace korva
