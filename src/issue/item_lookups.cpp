/*
 * Offers the items that can go on an issue line, in four lists that share one base without blocked
 * items. CHOSEISSUEITEM picks the list from the booking, the BOM setting and the kind of source.
 * Two lists show the planned materials of the line's operation and the other two draw on the item
 * master, so the order and operation must be set in INT4 and INT2 before a planned list is opened.
 */
#include "korva/issue.h"
#include "platform/ui/lookup.h"

// The items that the issue line in INT2 can take.
namespace korva {
namespace {

/// Item types from here on are services, which have no stock.
constexpr int kFirstServiceType = 3;

Lookup itemLookup(Context& ctx, const char* name, Query rows, const std::vector<ListColumn>& furtherColumns) {
    auto& INI26 = ctx.INI26;
    Lookup items{.name = name,
                 .caption = "Select Item",
                 .rows = std::move(rows).where("INI26.Blocked = 0"),
                 .columns = {{"Item ID", INI26.ItemID, 80}, {"Description", INI26.Description, 150}},
                 .key = INI26.ItemID};
    items.columns.insert(items.columns.end(), furtherColumns.begin(), furtherColumns.end());
    return items;
}

/// The planned materials of the line's operation that meet a condition.
Lookup plannedItems(Context& ctx, const char* name, const Sql& condition, const char* unitTitle) {
    // OrderLineNo on the issue line is the operation number. An item planned twice in one
    // operation appears as two rows with the same key, and the carried PKSys tells which planned
    // material was chosen.
    auto& MFOD = ctx.MFOD;
    Lookup items = itemLookup(ctx, name,
                              from(ctx.INI26)
                                  .joinMany(MFOD, "MFOD.ItemID = INI26.ItemID")
                                  .join(ctx.MFOD3, "MFOD3.Sys2 = MFOD.Sys2")
                                  .join(ctx.MFOH2, "MFOH2.SiteID = MFOD3.SiteID and MFOH2.Sys = MFOD3.Sys")
                                  .where("MFOH2.TrNo = ? and MFOD3.OperNo = ?", ctx.INT4.OrderNo, ctx.INT2.OrderLineNo)
                                  .where("MFOH2.PeriodID between ? and ?", ctx.GLO.Period1, ctx.GLO.Period2)
                                  .where(condition),
                              {{"Qty Estimate", MFOD.Qty_est, 60},
                               {"Qty Issue", MFOD.Qty_act, 60},
                               {"Qty Transfer", MFOD.Qty_transferred, 60},
                               {unitTitle, MFOD.UnitID, 35}});
    items.carried = {MFOD.PKSys, ctx.MFOD3.OperNo, ctx.MFOD3.Sys2, ctx.MFOH2.SiteID, ctx.MFOH2.Sys};
    return items;
}

} // namespace

// The tests go from strongest to weakest: a booking as product receipt wins over the BOM setting,
// and RO_ counts only when the BOM is used. The first two arguments reach only the stock list.
void CHOSEISSUEITEM(int useBom, int allowMinus, int asProductReceipt) {
    const Context& ctx = Context::current();
    if (asProductReceipt == 1)
        SELECTITEMISSUERECEIPT();
    else if (ctx.Glo.UseBOMIssue != 1)
        SELECTITEMPRODUCTION2(useBom, allowMinus);
    else if (ctx.INT4.RO_ != 0)
        SELECTITEMISSUE_FG();
    else
        SELECTITEMISSUE();
}

// A material drops out once it is fully issued: with an estimate of 10, one at 9.5 is listed and
// one at 10 is not.
void SELECTITEMISSUE() {
    runLookup(
        [](Context& ctx) { return plannedItems(ctx, "SelectItemIssue", "MFOD.Qty_est > MFOD.Qty_act", "UnitID"); });
}

// The empty condition keeps fully issued materials in the list, unlike SELECTITEMISSUE.
void SELECTITEMISSUE_FG() {
    runLookup([](Context& ctx) { return plannedItems(ctx, "SelectItemIssue_FG", {}, "Unit ID"); });
}

// Types 0 to 2 are listed, while 3 and above are services and stay out.
void SELECTITEMISSUERECEIPT() {
    runLookup([](Context& ctx) {
        return itemLookup(ctx, "SelectItemIssueReceipt", from(ctx.INI26).where("INI26.ItemType < ?", kFirstServiceType),
                          {{"Unit ID", ctx.INI26.Inventory_Unit, 35}});
    });
}

void SELECTITEMPRODUCTION2(int /*useBom*/, int allowMinus) {
    runLookup([=](Context& ctx) {
        // Location and period belong in the join, not in the filter: an item without a balance
        // here must keep its row, with VIN empty, for the test below to see it.
        const Sql balanceHere("VIN.ItemID = INI26.ItemID and VIN.LocationID = ? and VIN.PeriodID = ?",
                              ctx.INT2.LocationID, ctx.GLO.CurrentPeriod);
        // With allowMinus an item is listed if it has a balance here, even 0 or below, or has none
        // anywhere. An item kept only at another location stays out. Without allowMinus only stock
        // above 0 counts.
        const Sql keptHereOrNowhere =
            "VIN.ItemID is not null or not exists (select from DBA.INITEMBALANCE b where b.ItemID = INI26.ItemID)";
        return itemLookup(
            ctx, "SelectItemProduction2",
            from(ctx.INI26).join(ctx.VIN, balanceHere).where(allowMinus == 1 ? keptHereOrNowhere : "VIN.EndQty > 0"),
            {{"Unit ID", ctx.INI26.Inventory_Unit, 35}, {"Stock On Hand", ctx.VIN.EndQty, 70}});
    });
}

} // namespace korva
