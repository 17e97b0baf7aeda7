#pragma once

#include "platform/ui/code_field.h"
#include "platform/ui/window.h"

namespace korva {

/// The lot into which the receipt line in INT2 is received, as the line form shows and stores it.
class LineLot : public Control {
public:
    /// `lookup` offers the lots that the goods can be added to.
    LineLot(Window& window, Handler lookup);

    /// A new line starts with the lot that is named after its order.
    void nameAfterOrder();
    /// Shows the first lot of a stored line. False when it has none.
    bool readStored();
    /// Lets the user choose between the order's lot and another.
    void offerChoice(bool offered) { afterOrderBox_.show(offered); }
    bool named() const { return !lot_.LotID.empty(); }

    /// Makes the lots of the stored line add up to `received`, in the line's unit. The line then has their total.
    void store(Decimal received);

private:
    void takeBox();
    void takeLotId();

    Context& ctx_;
    /// Only the lot ID, expiry date, reference and remarks are in use.
    record::INTransLot lot_;
    std::string openedLotId_;
    int afterOrder_ = 0;

    Control& afterOrderBox_;
    CodeField& lotId_;
};

} // namespace korva
