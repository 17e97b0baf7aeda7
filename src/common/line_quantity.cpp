/*
 * Turns the quantity entered on a line into stock quantities and an amount, by unit conversion or,
 * for volume items, by multiplying out the dimensions.
 */
#include "line_quantity.h"

#include "platform/vardolinek/vardolinek.h"

namespace korva {

Decimal inventoryQuantity(Context& ctx, const record::INItem& item, const record::INTransDtl& line, Decimal quantity) {
    // Three pieces of 2 by 1 by 0.5 give 3.
    if (item.VolumeItem == 1)
        return quantity * line.LENGTH_ * line.WIDTH_ * line.Height;
    return quantity == 0 ? quantity : INGETCONVUNIT(ctx, item.UnitSetID, line.UnitID, item.Inventory_Unit, quantity);
}

void deriveFromTotal(Context& ctx, const record::INItem& item, record::INTransDtl& line) {
    const bool byVolume = item.VolumeItem == 1;
    line.Qty = inventoryQuantity(ctx, item, line, line.QT);
    if (!byVolume)
        line.QTY2 = INGETCONVUNIT(ctx, item.UnitSetID, line.UnitID, item.UNIT2, line.QT);
    const Decimal priced = byVolume ? line.Qty : line.QT;
    // At a unit price of 10, those three pieces come to 30.
    line.GrossAmt = line.UnitPrice * (item.PriceUnit2 == 1 ? line.QTY2 : priced);
    line.NetAmt = line.GrossAmt;
}

} // namespace korva
