/*
 * Offers three lookups for a line of machine usage: the order, the operation of that order, and
 * the machine step of that operation. Each packs its arguments into a SuitableWork and lists only
 * the rows that meet one of its conditions. They depend on each other through MCD: the operations
 * need its order number and the steps also its operation number, so these must be filled in before
 * the later lookups open.
 */
#include "common/order_columns.h"
#include "korva/machine.h"
#include "suitable_work.h"

namespace korva {

void SELECTMCHORDER(int orderAppropriateMachine, const std::string& workCenter, int useSchedule, int lineType) {
    // The values are matched to the fields by position: byMachineOnly, workCenter, useSchedule.
    // Both flags are int, so swapping them would still compile and would change what is listed.
    const machine::SuitableWork suitable{orderAppropriateMachine, workCenter, useSchedule};
    // The lambda holds suitable and the arguments by reference, so it may be used only until this
    // function returns.
    runLookup([&](Context& ctx) {
        // The line type decides whether service orders are listed: an operation line gets
        // production orders only.
        auto& MFOH2 = ctx.MFOH2;
        return withOrderColumns(
            ctx,
            {.name = "SelectMCHOrder",
             .caption = "Select Order Number",
             .rows = from(MFOH2).join(ctx.INI26, "INI26.ItemID = MFOH2.ItemID").where(suitable.orders(ctx, lineType)),
             .columns = {{"No", MFOH2.TrNo, 65},
                         {"Date", MFOH2.TrDate, 45},
                         {"ManualRef", MFOH2.TrManualRef, 70},
                         {"Item ID", MFOH2.ItemID, 80},
                         {"Description", ctx.INI26.Description, 140},
                         {"Qty Order", MFOH2.Qty_ordered, 60},
                         {"UnitID", MFOH2.UnitID, 30}},
             .key = MFOH2.TrNo});
    });
}

// The order is given twice, by its number in MCD and by the site and key in the arguments. A row
// must meet both conditions, so the two have to name the same order, or the list stays empty.
void SELECTMCHOPERNO(int orderAppropriateMachine, const std::string& workCenter, int useSchedule,
                     const std::string& orderSiteID, int orderSys) {
    const machine::SuitableWork suitable{orderAppropriateMachine, workCenter, useSchedule};
    runLookup([&](Context& ctx) {
        // OperSys2 follows the highlight and not the choice, so it already changes while the user
        // moves through the list and keeps the operation that was highlighted last.
        return withOrderColumns(ctx, {.name = "SelectMCHOperNo",
                                      .caption = "Select Operation Number",
                                      .rows = operationsOfOrders(ctx)
                                                  .where("MFOH2.TrNo = ?", ctx.MCD.OrderNo)
                                                  .where(suitable.operations(ctx, orderSiteID, orderSys)),
                                      .columns = operationColumns(ctx),
                                      .key = ctx.MFOD3.OperNo,
                                      .onHighlight = [&ctx] { ctx.Glo.OperSys2 = ctx.MFOD3.Sys2; }});
    });
}

// Suppose the operation in MCD has step 1 on machine M1 and step 2 on M2, the document is for M1,
// and no schedule is used. With orderAppropriateMachine 1 only step 1 is listed. With 0 both are,
// provided that the operation belongs to the given work centre.
void SELECTMCHMACHINEPROD(int orderAppropriateMachine, const std::string& workCenter, int useSchedule,
                          const std::string& orderSiteID, int orderSys) {
    const machine::SuitableWork suitable{orderAppropriateMachine, workCenter, useSchedule};
    runLookup([&](Context& ctx) {
        auto& MFOD2 = ctx.MFOD2;
        // Each step is joined to its operation by Sys2 and from there to the order, because the
        // number, item and unit of the order are not taken from the step itself. The key is Seq,
        // which tells apart the steps of the one operation that the condition lets through.
        return withOrderColumns(ctx,
                                {.name = "SelectMCHMachineProd",
                                 .caption = "Select Machine",
                                 .rows = from(MFOD2)
                                             .join(ctx.MFOD3, "MFOD3.Sys2 = MFOD2.Sys2")
                                             .join(ctx.MFOH2, "MFOH2.SiteID = MFOD3.SiteID and MFOH2.Sys = MFOD3.Sys")
                                             .join(ctx.INI26, "INI26.ItemID = MFOH2.ItemID")
                                             .where("MFOH2.TrNo = ?", ctx.MCD.OrderNo)
                                             .where(suitable.steps(ctx, orderSiteID, orderSys)),
                                 .columns = {{"Seq No", MFOD2.Seq, 30},
                                             {"Machine ID", MFOD2.McID, 45},
                                             ListColumn("Start Estimate", MFOD2.Start_est_DATE, 50).under("Date"),
                                             ListColumn("Finish Estimate", MFOD2.Finish_est_DATE, 40).under("Date"),
                                             {"Prod. Rate", MFOD2.ProdRate, 49},
                                             {"ToolkitID", MFOD2.ToolkitID, 80},
                                             {"ItemID", ctx.MFOH2.ItemID, 90},
                                             {"Qty Ordered", MFOD2.Qty_ordered, 60},
                                             {"UnitID", ctx.MFOH2.UnitID, 30},
                                             {"Description", ctx.INI26.Description, 140}},
                                 .key = MFOD2.Seq});
    });
}

} // namespace korva
