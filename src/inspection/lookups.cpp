/*
 * Offers the production orders, and then the receipts of one order, that an inspection line can
 * refer to. Both lists pass through one shared filter on the order's type, progress, site, entity
 * and period. The second list is narrowed by INT2.ROTNo, so the order has to be chosen before its
 * receipts are looked up. The row chosen there stays in vMFIS, from which the line form takes the
 * line number.
 */
#include "korva/inspection.h"

#include "common/codes.h"
#include "common/order_columns.h"
#include "receipt_remainder.h"

namespace korva {
namespace {

/// Of these rows, those whose order (MFOH2) is one of the user's production orders and has completed something.
Query withGoodsToInspect(Context& ctx, Query rows) {
    // The rows passed in must already contain MFOH2, since every condition refers to it. The
    // ranges apply to the order and not to the receipt: a receipt dated outside the chosen periods
    // is still listed if its order's period lies inside them.
    const HostGlobals& GLO = ctx.GLO;
    return std::move(rows)
        .join(ctx.MFTT, "MFTT.TrType = MFOH2.TrType")
        .join(ctx.INI26, "INI26.ItemID = MFOH2.ItemID")
        .where("MFTT.TransCode = ? and MF_GetQtyCompleted(MFOH2.TrNo) > 0", MfTransCode::ProductionOrder)
        .where("MFOH2.SiteID between ? and ? and MFOH2.EntityID = ?", GLO.SiteID1, GLO.SiteID2, GLO.CurrentEntityID)
        .where("MFOH2.PeriodID between ? and ?", GLO.Period1, GLO.Period2);
}

} // namespace

void SELECTORDERTOINSPECTION(const std::string& workCenterID) {
    runLookup([&](Context& ctx) {
        auto& MFOH2 = ctx.MFOH2;
        // Written as exists and not as a join, so an order with several operations at the work
        // center is listed once. A blank work center drops the condition altogether.
        const Sql passesWorkCenter("exists (select from MF_OrderDtl o "
                                   "where o.SiteID = MFOH2.SiteID and o.Sys = MFOH2.Sys and o.WCID = ?)",
                                   workCenterID);
        // Both status bounds are exclusive, so of the whole numbers only 3 and 4 pass.
        return withOrderColumns(ctx, {.name = "SelectOrderToInspection",
                                      .caption = "Select Production Order",
                                      .rows = withGoodsToInspect(ctx, from(MFOH2))
                                                  .where("MFOH2.Void_ = 0 and MFOH2.Status > 2 and MFOH2.Status < 5")
                                                  .where(trimmed(workCenterID).empty() ? Sql() : passesWorkCenter),
                                      .columns = {{"No", MFOH2.TrNo, 67},
                                                  {"Date", MFOH2.TrDate, 48},
                                                  {"Manual Ref.", MFOH2.TrManualRef, 70},
                                                  {"Other Ref.", MFOH2.TrManualRef2, 70},
                                                  {"ItemID", MFOH2.ItemID, 70},
                                                  {"Description", ctx.INI26.Description, 120},
                                                  {"Qty Order", MFOH2.Qty_ordered, 60},
                                                  {"UnitID", MFOH2.UnitID, 32}},
                                      .key = MFOH2.TrNo});
    });
}

void SELECTPOREJECT() {
    runLookup([](Context& ctx) {
        auto& vMFIS = ctx.vMFIS;
        auto& MFOH2 = ctx.MFOH2;
        // The receipt line goes through the second buffer: the inspection line is being edited in the first.
        auto& RECFG2 = ctx.RECFG2;
        // Site, document and line number together identify a receipt line; with the line number
        // left out, each line would pair with all lines of its receipt. vMFIS leads on to the
        // order, and RECFG2 supplies the quantity and unit shown.
        Query receiptLines =
            from(vMFIS)
                .join(RECFG2, "(RECFG2.SiteID, RECFG2.Sys, RECFG2.LineNo) = (vMFIS.SiteID, vMFIS.Sys, vMFIS.LineNo)")
                .join(MFOH2, "MFOH2.TrNo = vMFIS.OrderNo");
        // leftToInspect gets column names here and is evaluated for each row, whereas the line
        // form passes it fixed values. A receipt line of 50 with rejections of 30 and 20 has 0
        // left and is no longer offered.
        return Lookup{.name = "SelectPOReject",
                      .caption = "Select Production Receive FG",
                      .rows = withGoodsToInspect(ctx, std::move(receiptLines))
                                  .where("MFOH2.TrNo = ? and MFOH2.Approved = 1 and MFOH2.Status = ?", ctx.INT2.ROTNo,
                                         OrderStatus::Received)
                                  .where("? > 0", leftToInspect("vMFIS.TrNo", "vMFIS.LineNo")),
                      .columns = {{"Receipt No", vMFIS.TrNo, 64},
                                  {"Line No", RECFG2.LineNo, 36},
                                  {"Receipt Date", vMFIS.TrDate, 56},
                                  {"Receipt QT", RECFG2.QT, 56, "n19.2"},
                                  {"Unit ID", RECFG2.UnitID, 34},
                                  {"Prod. Order No", MFOH2.TrNo, 66},
                                  {"Prod. Order Manual Ref.", MFOH2.TrManualRef, 98},
                                  {"Prod. Order Other Ref.", MFOH2.TrManualRef2, 92},
                                  {"Prod. Order Date", MFOH2.TrDate, 72},
                                  {"Prod. Order ItemID", MFOH2.ItemID, 80},
                                  ListColumn("Completed", MFOH2.Qty_completed, 56).under("Quantity"),
                                  ListColumn("Order", MFOH2.Qty_ordered, 56).under("Quantity"),
                                  {"UnitID", MFOH2.UnitID, 32}},
                      .key = vMFIS.TrNo};
    });
}

} // namespace korva
