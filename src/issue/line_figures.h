#pragma once

#include "platform/thread/context.h"

// The arithmetic of an issue line.
namespace korva {

/// An issue line keeps the key of its planned material in InvDiscAmt; 0 when the item is not planned.
inline int plannedMaterialKey(const record::INTransDtl& line) {
    return line.InvDiscAmt.whole();
}

/// The stock on hand together with what the stored line has already taken of it, in the inventory unit.
Decimal stockAvailableTo(Context& ctx, const record::INTransDtl& line);

/// Where a line's planned material stands. All are 0 for an item that is not planned.
struct PlanFigures {
    /// What the order should have consumed for what it has produced so far.
    Decimal estimate;
    /// How much of that other lines have not issued.
    Decimal outstanding;
    /// How much of the whole plan is still open.
    Decimal remaining;
    /// That of the planned material, or else of the line.
    std::string unit;
};

/// For a line as it is stored. An issue based on a receipt is measured against that receipt alone.
PlanFigures planFigures(Context& ctx, const record::INTransHdr& header, const record::INTransDtl& line,
                        const std::string& unitSet);

} // namespace korva
