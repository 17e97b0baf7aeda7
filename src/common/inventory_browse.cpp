/*
 * Builds the shared list of the inventory browses and voids a document on behalf of a production
 * order. The constructor ties the approve button to an open period and the sort controls to the
 * cost right. showInventory joins the sort table to the caller's rows, frames the caller's columns
 * with the fixed ones and hands everything to showDocuments.
 */
#include "inventory_browse.h"

namespace korva {

InventoryBrowse::InventoryBrowse(Context& ctx, BrowseKind kind) : TransactionBrowse(ctx, std::move(kind)) {
    approveButton.enabledWhen([this] { return period.open(); });
    sortControls.shownWhen(rights.granted("TotalCost"));
}

void InventoryBrowse::showInventory(int browse, Query rows, const std::vector<ListColumn>& middle,
                                    std::vector<SortChoice> sortChoices) {
    // The mark and the totals that posting and costing write are sorted by their copies in a table of their own, whose
    // indexes keep each browse's rows apart.
    rows = std::move(rows).extend(INTF, Sql("INTF.SiteID = INT4.SiteID and INTF.Sys = INT4.Sys and INTF.Browse = ?",
                                            Sql(std::to_string(browse))));
    std::vector<ListColumn> columns{{"V", INT4.Void_, 12, Icon::Void},
                                    {"Pr", INT4.Printed, 12, Icon::Printer},
                                    ListColumn("P", INT4.Posted, 12, Icon::Tick).sortedBy(INTF.Posted),
                                    {"A", INT4.Approved, 12, Icon::Tick},
                                    {"Entity", INT4.EntityID, 30},
                                    {"Period", INT4.PeriodID, 30},
                                    {"Date", INT4.TrDate, 45}};
    // The caller's columns go in before the references and totals are appended, so the order of
    // these two inserts is the order on the screen.
    columns.insert(columns.end(), middle.begin(), middle.end());
    columns.insert(columns.end(), {{"Manual Ref.", INT4.TrManualRef, 65},
                                   {"Other Ref.", INT4.TrManualRef2, 65},
                                   ListColumn("Qty Control Total", INT4.ControlTotal, 65).sortedBy(INTF.ControlTotal),
                                   ListColumn("Total Cost", INT4.NetAmt, 60).sortedBy(INTF.NetAmt)});
    showDocuments(std::move(rows), std::move(columns), std::move(sortChoices));
    // The column is picked by its field, NetAmt, and hangs on the same right as the sort controls.
    list.ShowColumnWhen(INT4.NetAmt, rights.granted("TotalCost"));
}

void voidForOrder(const Document& document) {
    Context& ctx = document.ctx;
    // Both calls take the same document key, but only this one is told which login voids.
    ctx.sql.call("IN_Void", document.SiteID, document.Sys, ctx.GLO.CurrentLogin);
    ctx.sql.call("MF_INVoid", document.SiteID, document.Sys);
}

} // namespace korva
