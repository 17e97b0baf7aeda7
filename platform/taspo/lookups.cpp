/*
 * Opens pick lists for projects, shifts, labour codes, production orders and locations. Each
 * procedure passes runLookup a function that builds a Lookup from a Context: the rows as a Query,
 * the columns, and the key. Fields of the record buffers serve both as columns and as key. The
 * lists of orders and locations are also limited by the ranges in GLO.
 */
#include "taspo.h"

#include "platform/ui/lookup.h"

namespace korva {

void SELECTMFPROJECT() {
    runLookup([](Context& ctx) {
        auto& QZP2 = ctx.QZP2;
        return Lookup{.name = "SelectMFProject",
                      .caption = "Select Project",
                      .rows = from(QZP2),
                      .columns = {{"Project ID", QZP2.ProjectID, 50}, {"Description", QZP2.Description, 200}},
                      .key = QZP2.ProjectID};
    });
}

void SELECTTIME() {
    runLookup([](Context& ctx) {
        auto& MFT = ctx.MFT;
        // Work must be 1 for a shift to be offered; 0 and null both fail.
        return Lookup{.name = "SelectTime",
                      .caption = "Select Shift",
                      .rows = from(MFT).where("MFT.Work = 1"),
                      .columns = {{"Shift", MFT.TimeID, 50}, {"Description", MFT.Description, 200}},
                      .key = MFT.TimeID};
    });
}

void SELECTCOSTCODE() {
    runLookup([](Context& ctx) {
        auto& MFCC = ctx.MFCC;
        return Lookup{.name = "SelectCostCode",
                      .caption = "Select Labor",
                      .rows = from(MFCC).where("MFCC.Type_ = 1"),
                      .columns = {{"Cost ID", MFCC.CostID, 50}, {"Description", MFCC.Description, 200}},
                      .key = MFCC.CostID};
    });
}

// Both ends of each range count: periods 3 to 5 admit 3, 4 and 5, and a start beyond its end
// admits nothing.
void SELECTPRODUCTIONORDER(int mode, const std::string& workCenter) {
    runLookup([&](Context& ctx) {
        auto& MFOH2 = ctx.MFOH2;
        const HostGlobals& GLO = ctx.GLO;
        // Tested with exists rather than a join, so an order with three rows at the work centre is
        // still listed once, where joinMany would list it three times. A mode other than 1 passes
        // an empty Sql instead, which Sql::allOf leaves out.
        const Sql passesWorkCenter("exists (select from DBA.MF_OrderDtl o "
                                   "where o.SiteID = MFOH2.SiteID and o.Sys = MFOH2.Sys and o.WCID = ?)",
                                   workCenter);
        // The join is an outer one, so an order whose item has no row in INI26 is still listed.
        return Lookup{.name = "SelectProductionOrder",
                      .caption = "Select Production Order",
                      .rows = from(MFOH2)
                                  .join(ctx.INI26, "INI26.ItemID = MFOH2.ItemID")
                                  .where("MFOH2.TransCode in (1, 2) and MFOH2.Approved = 1 and MFOH2.Void_ = 0")
                                  .where("MFOH2.SiteID between ? and ?", GLO.SiteID1, GLO.SiteID2)
                                  .where("MFOH2.EntityID between ? and ?", GLO.Entity1, GLO.Entity2)
                                  .where("MFOH2.PeriodID between ? and ?", GLO.Period1, GLO.Period2)
                                  .where(mode == 1 ? passesWorkCenter : Sql()),
                      .columns = {{"No", MFOH2.TrNo, 67},
                                  {"Date", MFOH2.TrDate, 48},
                                  {"Item ID", MFOH2.ItemID, 80},
                                  {"Description", ctx.INI26.Description, 120},
                                  {"Qty Order", MFOH2.Qty_ordered, 60},
                                  {"Unit ID", MFOH2.UnitID, 35},
                                  {"Status", MFOH2.Status, 30}},
                      .key = MFOH2.TrNo};
    });
}

void SELECTMFLOCATION1() {
    runLookup([](Context& ctx) {
        auto& INL = ctx.INL;
        // The join to INW is an outer one, but the conditions on INW.SiteID and INW.EntityID fail
        // on null, so a location without a warehouse row drops out. Moved into the join's own
        // condition, they would no longer limit the list.
        return Lookup{.name = "SelectMFLocation1",
                      .caption = "Select Location",
                      .rows = from(INL)
                                  .join(ctx.INW, "INW.ID = INL.WarehouseID")
                                  .where("INL.Blocked = 0")
                                  .where("INW.SiteID between ? and ?", ctx.GLO.SiteID1, ctx.GLO.SiteID2)
                                  .where("INW.EntityID between ? and ?", ctx.GLO.Entity1, ctx.GLO.Entity2),
                      .columns = {{"Location ID", INL.LocationID, 50},
                                  {"Description", INL.Description, 140},
                                  {"Warehouse", ctx.INW.Description, 100}},
                      .key = INL.LocationID};
    });
}

} // namespace korva
