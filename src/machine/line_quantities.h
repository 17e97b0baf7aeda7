#pragma once

#include "platform/ui/file_drop.h"
#include "platform/ui/window.h"

namespace korva::machine {

/// What the line in MCD made and rejected, beside what its machine step is to make and has made.
class LineQuantities : public Control, private Buffers {
public:
    explicit LineQuantities(Window& window);

    /// Reads the line's item and offers its units.
    void readItem();
    /// The line now makes this order's item, if it has one, and counts it in the item's production unit.
    void takeOrder(const record::MF_OrderHdr& order);
    void showStep(const record::MF_OrderDtlMch& step);
    /// Forgets what was made and rejected.
    void clear();
    /// Works out the quantity in the item's stock unit and second unit.
    void convert();

    /// The present quantities are those to which an overload returns.
    void remember() { passed_ = {completed_, MCD.QT, MCD.UnitID, MCD.Qty, MCD.QTY2}; }
    /// Says that the step cannot have made so much, and returns to the remembered quantities.
    void refuseOverload();

    Control& made;
    FileDropClass& unit;
    Control& rejected;
    FileDropClass& reason;

private:
    struct Figures {
        Decimal completed;
        Decimal QT;
        std::string UnitID;
        Decimal Qty;
        Decimal QTY2;
    };

    Decimal inUnit(const std::string& target) const;

    Context& ctx_;
    record::INItem item_;
    Decimal ordered_;
    Decimal completed_;
    Figures passed_;
};

} // namespace korva::machine
