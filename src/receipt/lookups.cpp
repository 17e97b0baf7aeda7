/*
 * Defines the lookups for machine steps, lots and locations used while entering a receipt. None
 * takes its filter values from the user: the step list reads the Glo order and operation, the lot
 * list reads the line in INT2, and the location list reads the GLO ranges and a mode from its
 * caller. Those values must therefore be in place before a lookup is opened, or the list shows
 * rows for an earlier choice.
 */
#include "korva/receipt.h"
#include "platform/ui/lookup.h"

namespace korva {
namespace {

// The condition names the alias INL, so it fits only queries that include that table. Modes 1 and
// 2 restrict the location type, and mode 1 also leaves out locations with QA_ set. Other modes,
// such as the 3 passed by the receipt line form, return an empty condition.
Sql locationsOfMode(int mode) {
    switch (mode) {
    case 1:
        return "INL.QA_ = 0 and INL.LocationType = 1";
    case 2:
        return "INL.LocationType = 3";
    default:
        return {};
    }
}

} // namespace

// Steps know neither their order nor its number, so the query climbs from the step to its
// operation by Sys2, and from there to the order header by site and Sys. The receipt line form
// sets Glo.OperNo right before calling this.
void SELECTMACHINEPRODUCTION() {
    runLookup([](Context& ctx) {
        auto& MFOD2 = ctx.MFOD2;
        return Lookup{.name = "SelectMachineProduction",
                      .caption = "Select Machine",
                      .rows = from(MFOD2)
                                  .join(ctx.MFOD3, "MFOD3.Sys2 = MFOD2.Sys2")
                                  .join(ctx.MFOH2, "MFOH2.SiteID = MFOD3.SiteID and MFOH2.Sys = MFOD3.Sys")
                                  .where("MFOH2.TrNo = ? and MFOD2.OperNo = ?", ctx.Glo.OrderNo, ctx.Glo.OperNo),
                      .columns = {{"Seq No", MFOD2.Seq, 36},
                                  {"Machine ID", MFOD2.McID, 52},
                                  ListColumn("Start Estimate", MFOD2.Start_est_DATE, 62).under("Date"),
                                  ListColumn("Finish Estimate", MFOD2.Finish_est_DATE, 66).under("Date"),
                                  {"Prod. Rate", MFOD2.ProdRate, 52},
                                  {"ToolkitID", MFOD2.ToolkitID, 120}},
                      .key = MFOD2.Seq};
    });
}

// Lists lots to which the goods of the current line can be added. Item, period and location must
// already be on the line, since a lot is looked for under exactly those.
void SELECTLOTIDREC() {
    runLookup([](Context& ctx) {
        auto& INL2 = ctx.INL2;
        // A reference to the line's buffer, so a location just entered counts even before the line
        // is stored.
        const auto& line = ctx.INT2;
        // The balance view is matched on the four columns together; the lot ID alone could pair a
        // lot with the balance of another period or location. Lots with an end quantity of zero
        // are left out, while negative ones remain.
        return Lookup{.name = "SelectLotIDRec",
                      .caption = "Select Lot ID",
                      .rows = from(INL2)
                                  .join(ctx.vIL, "(vIL.ItemID, vIL.PeriodID, vIL.LocationID, vIL.LotID) = "
                                                 "(INL2.ItemID, INL2.PeriodID, INL2.LocationID, INL2.LotID)")
                                  .where("INL2.ItemID = ? and INL2.PeriodID = ? and INL2.LocationID = ?", line.ItemID,
                                         line.PeriodID, line.LocationID)
                                  .where("vIL.EndQty <> 0"),
                      .columns = {{"Lot ID", INL2.LotID, 120},
                                  {"Manual Ref.", INL2.ManualRef, 100},
                                  {"Expired", INL2.Expired, 48},
                                  {"End Quantity", ctx.vIL.EndQty, 70}},
                      .key = INL2.LotID};
    });
}

void SELECTMFLOCATION_TRF(int mode) {
    // The mode is captured by value, so the callback does not depend on the caller's variable.
    runLookup([mode](Context& ctx) {
        auto& INL = ctx.INL;
        // Blocked locations are left out, and the site and entity limits come from the warehouse,
        // which is why it is joined. The mode's condition is added last and narrows the list
        // further.
        return Lookup{.name = "SelectMFLocation_Trf",
                      .caption = "Location",
                      .rows = from(INL)
                                  .join(ctx.INW, "INW.ID = INL.WarehouseID")
                                  .where("INL.Blocked = 0")
                                  .where("INW.SiteID between ? and ?", ctx.GLO.SiteID1, ctx.GLO.SiteID2)
                                  .where("INW.EntityID between ? and ?", ctx.GLO.Entity1, ctx.GLO.Entity2)
                                  .where(locationsOfMode(mode)),
                      .columns = {{"Location ID", INL.LocationID, 54},
                                  {"Warehouse ID", INL.WarehouseID, 60},
                                  {"Description", INL.Description, 120},
                                  {"Location Type", INL.LocationType, 60},
                                  {"Building", INL.Building, 40},
                                  {"Hall", INL.Hall, 30},
                                  {"Aisle", INL.Aisle, 30},
                                  {"Column ID", INL.Column_ID, 48},
                                  {"Row ID", INL.Row_ID, 36},
                                  {"Bin ID", INL.Bin_ID, 36},
                                  {"Capacity M3", INL.CapacityM3, 56},
                                  {"Blocked", INL.Blocked, 38}},
                      .key = INL.LocationID,
                      .sortChoices = {{"ID", INL.LocationID},
                                      {"Warehouse", INL.WarehouseID},
                                      {"Description", INL.Description},
                                      {"Location Type", INL.LocationType},
                                      {"Building", INL.Building},
                                      {"Hall", INL.Hall},
                                      {"Aisle", INL.Aisle},
                                      {"Column ID", INL.Column_ID},
                                      {"Row ID", INL.Row_ID},
                                      {"Bin ID", INL.Bin_ID},
                                      {"Capacity M3", INL.CapacityM3}},
                      .keepsLayout = true,
                      .showsUpdateButtons = false};
    });
}

} // namespace korva
