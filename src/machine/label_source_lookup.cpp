/*
 * Lets the user pick a source roll from the labels already stored. Glo.FilterOrder chooses between
 * rolls that feed the current operation and rolls of the same request. Either way, rolls of a
 * later process than the chosen one are left out, as are those lacking a number, a printing part
 * or a quantity.
 */
#include "common/codes.h"
#include "korva/labels.h"
#include "platform/ui/lookup.h"

namespace korva {

// For operation 20 the order filter offers this order's rolls whose operation leads to 20, and
// rolls from the last operation of orders pegged to pegNo.
void SELECTNOROLLJADI(const std::string& pegNo, int operNo) {
    runLookup([&](Context& ctx) {
        auto& vMFLB = ctx.vMFLB;
        auto& MFOH2 = ctx.MFOH2;
        auto& MFOD3 = ctx.MFOD3;
        const std::string& order = ctx.MFLB.OrderNo;
        // A roll comes from the operation before this one, or off the end of an order that feeds this one. Naming
        // those orders first spares the database a walk through all labels.
        const Sql feedingThisOperation(
            "vMFLB.OrderNo = any (array(select TrNo from DBA.MF_OrderHdr where TrNo = ? or PegProdNo = ?)) and "
            "(vMFLB.OrderNo = ? and MFOD3.NextOperNo = ? or MFOH2.PegProdNo = ? and MFOD3.NextOperNo = ?)",
            order, pegNo, order, operNo, pegNo, kLastOperation);
        // This filter ignores pegNo and operNo.
        const Sql ofThisRequest("vMFLB.RequestNo = ?", ctx.MFLB.RequestNo);
        return Lookup{.name = "SelectNoRollJadi",
                      .caption = "Select No Roll",
                      .rows = from(vMFLB)
                                  .join(MFOH2, "MFOH2.TrNo = vMFLB.OrderNo")
                                  .joinMany(MFOD3, "MFOD3.SiteID = MFOH2.SiteID and MFOD3.Sys = MFOH2.Sys")
                                  .where("vMFLB.Process <= ?", ctx.Glo.Process)
                                  .where("vMFLB.NoRollJadi <> '' and vMFLB.NoPrt <> '' and vMFLB.QtyResult <> 0")
                                  .where(ctx.Glo.FilterOrder == 1 ? feedingThisOperation : ofThisRequest),
                      .columns = {{"NoRollJadi", vMFLB.NoRollJadi, 96},
                                  {"OrderNo", vMFLB.OrderNo, 65},
                                  {"OperNo", MFOD3.OperNo, 31},
                                  {"Manual Ref.", MFOH2.TrManualRef, 71},
                                  {"RequestNo", vMFLB.RequestNo, 65}},
                      .key = vMFLB.NoRollJadi};
    });
}

} // namespace korva
