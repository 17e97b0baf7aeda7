/*
 * Decides whether an issue line may carry the item it names. plannedMaterialOf looks at a single
 * operation, plannedInOrder at the whole order, and refusalOfItem needs both views: its caller
 * passes the outcome of the first as `planned`.
 */
#include "line_items.h"

#include "line_figures.h"

#include <fmt/core.h>

namespace korva {
namespace {

bool plannedInOrder(Context& ctx, const std::string& order, const std::string& item) {
    return ctx.sql.exists("select from DBA.MF_OrderHdr h "
                          "join DBA.MF_OrderDtl o on o.SiteID = h.SiteID and o.Sys = h.Sys "
                          "join DBA.MF_OrderDtlMat m on m.Sys2 = o.Sys2 where h.TrNo = ? and m.ItemID = ?",
                          order, item);
}

Message refusal(std::string text) {
    return {std::move(text), "Issue Material", MessageIcon::Exclamation};
}

} // namespace

std::optional<record::MF_OrderDtlMat> plannedMaterialOf(Context& ctx, const record::INTransDtl& line,
                                                        int operationKey) {
    return ctx.MFOD.FindWhere("Sys2 = ? and OperNo = ? and ItemID = ?", operationKey, line.OrderLineNo, line.ItemID);
}

std::optional<Message> refusalOfItem(Context& ctx, const record::INTransHdr& header, const record::INTransDtl& line,
                                     bool fromPlan, bool planned) {
    // A receipt is refused an item that is itself a material of the order. It returns here, so the
    // stock and plan option checks do not apply to it.
    if (header.Pos_ == 1) {
        if (!plannedInOrder(ctx, header.OrderNo, line.ItemID))
            return std::nullopt;
        return refusal("ItemID must except of material on planning of production order number = " + header.OrderNo);
    }
    // Checked before the plan, so an item without stock gets this message even when it is not
    // planned either.
    if (stockAvailableTo(ctx, line) <= 0)
        return refusal(fmt::format("StockOnHand of ItemID = {} on LocationID = {} and PeriodID = {} is empty",
                                   line.ItemID, line.LocationID, line.PeriodID));
    if (fromPlan && !planned)
        return refusal(fmt::format("ItemID = {} not found on planning of production order number  = {}", line.ItemID,
                                   header.OrderNo));
    // Take an item planned at operation 20 and a line at operation 10: with the option on it was
    // refused above, and with it off it is refused here, because the order does plan it.
    if (!fromPlan && plannedInOrder(ctx, header.OrderNo, line.ItemID))
        return Message{
            fmt::format(
                R"(Item {} used in planning.|Please choose another Item or tick on option "use item from planning"!)",
                line.ItemID),
            "Warning", MessageIcon::Information};
    return std::nullopt;
}

} // namespace korva
