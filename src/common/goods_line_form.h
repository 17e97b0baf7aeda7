#pragma once

#include "inventory_line_form.h"

namespace korva {

/// What the line forms of receipts and inspections share on top of that: a quantity of an order's finished goods at a
/// location, and a reason for rejecting them.
class GoodsLineForm : public InventoryLineForm {
protected:
    GoodsLineForm(Context& ctx, const Variant& variant);

    /// Makes this the item whose units and dimensions the form works with. An unknown one leaves it without.
    void useItem(const std::string& itemId);
    bool byVolume() const { return item.VolumeItem == 1; }
    /// Carries the quantity into the inventory quantity, second quantity and amount, once item and location are known.
    void deriveQuantities();
    /// The same, but the inventory quantity follows even while the location is missing.
    void convertQuantity();
    /// Closes the second quantity where all three units are the same, since nothing then tells it from the first.
    void offerSecondQuantityForUnit();

    /// Deletes the line's lots at once, keeping what has been entered in the form. False when it had none.
    bool removeLots();

    /// Says why, and puts the focus on the field. Always false.
    bool refuse(Control& field, const Message& why);

    // Pieces of layout.
    Control& itemRow(const char* name);
    Control& quantityRow();
    Control& secondQuantityRow();
    Control& volumePage();

    record::INItem item;

    Control& quantity = entry(INT2.QT);
    FileDropClass& unit = unitDrop(item.UnitSetID);
    Control& secondQuantity = entry(INT2.QTY2);
    FileDropClass& reason = make<FileDropClass>("LOC:REASON", INT2.ReasonID, [] {
        return Sql("select ReasonID, Description from QZREASON where Trans = 0 order by 1");
    });

    static constexpr int kQuantityWidth = 14;
    static constexpr int kUnitWidth = 7;

private:
    std::string stockUnit_;
};

} // namespace korva
