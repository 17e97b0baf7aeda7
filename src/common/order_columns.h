#pragma once

#include "platform/ui/lookup.h"

// The columns in which the lookups of orders, operations and machine steps end.
namespace korva {

/// Adds "Base Component 1" to "Base Component 4" of the row's order, which the lookup has in MFOH2. Each is hidden
/// unless its switch is set.
Lookup withBaseComponents(Context& ctx, Lookup lookup, int width = 80);

/// Adds the base components and then "Extra Field 1" to "Extra Field 4", blank and hidden:
///
///     return withOrderColumns(ctx, {.name = "SelectOperationNo", ...});
Lookup withOrderColumns(Context& ctx, Lookup lookup);

/// Extra Field 1 to 4 where the plant has given it nothing to show.
ListColumn blankExtraField(int number);

/// The operations of orders (MFOD3), each with its order (MFOH2) and the item that the order makes (INI26).
Query operationsOfOrders(Context& ctx);

/// What a lookup over operationsOfOrders shows of each: number, dates, work centre, item and quantity.
std::vector<ListColumn> operationColumns(Context& ctx);

} // namespace korva
