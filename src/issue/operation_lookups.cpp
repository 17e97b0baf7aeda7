/*
 * Opens the list from which an issue line's operation is picked. An issue based on a receipt gets
 * the operations found on that receipt, another issue those of its production order. Both lists
 * use MFOD3.OperNo as key and keep Glo.OperSys2 in step with the highlighted row.
 */
#include "common/order_columns.h"
#include "korva/issue.h"

namespace korva {

void CHOOSEOPERATIONNO(const std::string& orderNo) {
    if (Context::current().INT4.RO_ != 0)
        SELECTOPERATIONNO_FG();
    else
        SELECTOPERATIONNO(orderNo);
}

void SELECTOPERATIONNO(const std::string& orderNo) {
    runLookup([&](Context& ctx) {
        // orderNo may refer to Glo.OrderNo itself, as it does when the line form calls, so the
        // trimmed text is built as a string of its own before it is assigned.
        ctx.Glo.OrderNo = std::string(withoutTrailingBlanks(orderNo));
        return withOrderColumns(ctx, {.name = "SelectOperationNo",
                                      .caption = "Select Operation Number",
                                      .rows = operationsOfOrders(ctx).where("MFOH2.TrNo = ?", ctx.Glo.OrderNo),
                                      .columns = operationColumns(ctx),
                                      .key = ctx.MFOD3.OperNo,
                                      .carried = {ctx.MFOH2.SiteID, ctx.MFOH2.Sys, ctx.MFOH2.TrNo},
                                      .onHighlight = [&ctx] { ctx.Glo.OperSys2 = ctx.MFOD3.Sys2; }});
    });
}

void SELECTOPERATIONNO_FG() {
    runLookup([](Context& ctx) {
        auto& MFOD3 = ctx.MFOD3;
        // The receipt goes through the second buffers: the issue and its line are being edited in the first.
        auto& COS1 = ctx.COS1;
        // Goes from the operation to its order, to the receipts of that order and to their lines;
        // the condition then keeps the receipt named by the issue's InvoiceNo and the operations
        // that its lines mention. The joins can repeat a row, which distinct removes, but two
        // lines of one operation with different items remain two rows.
        Lookup operations{.name = "SelectOperationNo_FG",
                          .caption = "Select Operation Number",
                          .rows = from(MFOD3)
                                      .join(ctx.MFOH2, "MFOH2.SiteID = MFOD3.SiteID and MFOH2.Sys = MFOD3.Sys")
                                      .joinMany(ctx.COS, "COS.OrderNo = MFOH2.TrNo")
                                      .joinMany(COS1, "COS1.SiteID = COS.SiteID and COS1.Sys = COS.Sys")
                                      .join(ctx.INI26, "INI26.ItemID = COS1.ItemID")
                                      .where("COS.TrNo = ? and COS1.OrderLineNo = MFOD3.OperNo", ctx.INT4.InvoiceNo)
                                      .distinct(),
                          .columns = {{"Oper No", COS1.OrderLineNo, 56},
                                      ListColumn("Start Date", MFOD3.Start_est_DATE, 40).under("Date Estimated"),
                                      ListColumn("Finish Date", MFOD3.Finish_est_DATE, 50).under("Date Estimated"),
                                      {"Work Center", MFOD3.WCID, 50},
                                      {"Item ID", COS1.ItemID, 70},
                                      {"Description", ctx.INI26.Description, 100},
                                      {"Qty Accepted", COS1.QT, 80, "n10.2"},
                                      {"Unit ID", COS1.UnitID, 35}},
                          .key = MFOD3.OperNo,
                          .onHighlight = [&ctx] { ctx.Glo.OperSys2 = ctx.MFOD3.Sys2; }};
        return withBaseComponents(ctx, std::move(operations), 60);
    });
}

} // namespace korva
