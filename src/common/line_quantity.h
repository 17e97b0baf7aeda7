#pragma once

#include "platform/thread/context.h"

// The arithmetic of every inventory line.
namespace korva {

/// A quantity of the line's unit in the item's inventory unit. A volume item is counted in pieces of the line's size.
Decimal inventoryQuantity(Context& ctx, const record::INItem& item, const record::INTransDtl& line, Decimal quantity);

/// Carries the line's total into its inventory quantity, second quantity and amount.
void deriveFromTotal(Context& ctx, const record::INItem& item, record::INTransDtl& line);

} // namespace korva
