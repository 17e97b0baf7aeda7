#include "inventory_browse.h"

namespace korva {

InventoryBrowse::InventoryBrowse(Context& ctx, BrowseKind kind) : TransactionBrowse(ctx, std::move(kind)) {
    approveButton.enabledWhen([this] { return period.open(); });
    sortControls.shownWhen(rights.granted("TotalCost"));
}

void InventoryBrowse::showInventory(Query rows, const std::vector<ListColumn>& middle,
                                    std::vector<SortChoice> sortChoices) {
    std::vector<ListColumn> columns{{"V", INT4.Void_, 12, Icon::Void},  {"Pr", INT4.Printed, 12, Icon::Printer},
                                    {"P", INT4.Posted, 12, Icon::Tick}, {"A", INT4.Approved, 12, Icon::Tick},
                                    {"Entity", INT4.EntityID, 30},      {"Period", INT4.PeriodID, 30},
                                    {"Date", INT4.TrDate, 45}};
    columns.insert(columns.end(), middle.begin(), middle.end());
    columns.insert(columns.end(), {{"Manual Ref.", INT4.TrManualRef, 65},
                                   {"Other Ref.", INT4.TrManualRef2, 65},
                                   {"Qty Control Total", INT4.ControlTotal, 65},
                                   {"Total Cost", INT4.NetAmt, 60}});
    showDocuments(std::move(rows), std::move(columns), std::move(sortChoices));
    list.ShowColumnWhen(INT4.NetAmt, rights.granted("TotalCost"));
}

void voidForOrder(const Document& document) {
    Context& ctx = document.ctx;
    ctx.sql.call("IN_Void", document.SiteID, document.Sys, ctx.GLO.CurrentLogin);
    ctx.sql.call("MF_INVoid", document.SiteID, document.Sys);
}

} // namespace korva
