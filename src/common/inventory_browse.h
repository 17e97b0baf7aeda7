#pragma once

#include "transaction_browse.h"

namespace korva {

/// What the browses of issues, receipts and inspections have in common on top of every transaction browse.
class InventoryBrowse : public TransactionBrowse {
protected:
    InventoryBrowse(Context& ctx, BrowseKind kind);

    /// Lists the documents with these columns between the marks, entity, period and date on the left and the
    /// references and totals on the right. `browse` is the number by which the database keeps the browse's rows apart
    /// (DBA.BrowseOf).
    void showInventory(int browse, Query rows, const std::vector<ListColumn>& middle,
                       std::vector<SortChoice> sortChoices);
};

/// Voids an issue or a receipt: first as an inventory document, then for its production order.
void voidForOrder(const Document& document);

} // namespace korva
