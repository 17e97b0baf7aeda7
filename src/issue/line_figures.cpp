/*
 * Works out the figures that an issue line is measured against: the stock it can draw on, and what
 * the plan allows for the production done so far. The plan figures scale the planned quantity by
 * what has been completed, then take off what other lines have issued, in the unit of the planned
 * material. Progress is that of one receipt or of the whole order, depending on the header's RO_.
 */
#include "line_figures.h"

#include "common/codes.h"
#include "platform/vardolinek/vardolinek.h"

namespace korva {
namespace {

/// What has been made, good or not, and what other lines have issued for it.
struct Progress {
    Decimal completed;
    Decimal issuedElsewhere;
};

// Other lines count when their issue is based on the same receipt and they carry the same planned
// material key in InvDiscAmt. Each quantity is converted to the plan's unit before summing, and
// the line itself is left out by its full key.
Progress progressOfReceipt(Context& ctx, const std::string& receipt, const record::INTransDtl& line,
                           const std::string& unit) {
    return {.completed = ctx.sql.decimal("select Qty + Qty_Reject from DBA.MF_MCHTransDtl where TrNoRcp = ? "
                                         "order by SiteID, Sys, LineNo limit 1",
                                         receipt),
            .issuedElsewhere =
                ctx.sql.decimal("select sum(DBA.Unit_Conv(i.UnitSetID, d.UnitID, ?, d.QT)) from DBA.INTransHdr h "
                                "join DBA.INTransDtl d on d.SiteID = h.SiteID and d.Sys = h.Sys "
                                "join DBA.INItem i on i.ItemID = d.ItemID "
                                "where h.TransCode = ? and h.Mf = ? and h.RO_ = 1 and h.Void_ = 0 and h.InvoiceNo = ? "
                                "and d.InvDiscAmt = ? and (d.SiteID, d.Sys, d.LineNo) <> (?, ?, ?)",
                                unit, TransCode::Issue, MfMark::ShopFloor, receipt, line.InvDiscAmt, line.SiteID,
                                line.Sys, line.LineNo)};
}

// Unlike the figure for a receipt, this covers the whole order, rejects included.
Decimal completedOfOrder(Context& ctx, const std::string& order) {
    return ctx.sql.decimal("select Qty_completed + Qty_Rejected from DBA.MF_OrderHdr where TrNo = ? and Void_ = 0",
                           order);
}

} // namespace

// The quantity already stored on this line is added back to the balance, so that editing a line
// does not count it against itself: a balance of 5 and a stored 3 give 8. If the item or location
// has been changed since, the stored row no longer matches and adds nothing.
Decimal stockAvailableTo(Context& ctx, const record::INTransDtl& line) {
    return ctx.sql.decimal("select sum(Qty) from (select EndQty from DBA.VINITEMBALANCE "
                           "where ItemID = ? and LocationID = ? and PeriodID = ? "
                           "union all select Qty from DBA.INTransDtl "
                           "where SiteID = ? and Sys = ? and LineNo = ? and ItemID = ? and LocationID = ?) stock (Qty)",
                           line.ItemID, line.LocationID, line.PeriodID, line.SiteID, line.Sys, line.LineNo, line.ItemID,
                           line.LocationID);
}

PlanFigures planFigures(Context& ctx, const record::INTransHdr& header, const record::INTransDtl& line,
                        const std::string& unitSet) {
    // A key of 0 means the line is not tied to the plan; it then gets just its own unit, as it
    // does when the material is not found.
    const auto material = plannedMaterialKey(line) != 0 ? ctx.MFOD.Find(plannedMaterialKey(line)) : std::nullopt;
    if (!material)
        return {.unit = line.UnitID};

    // For an order, this line's quantity is converted and taken off Qty_act, leaving what others
    // have issued: 30 issued in all and 5 here make 25.
    const Progress progress =
        header.RO_ == 1
            ? progressOfReceipt(ctx, header.InvoiceNo, line, material->UnitID)
            : Progress{completedOfOrder(ctx, header.OrderNo),
                       material->Qty_act - INGETCONVUNIT(ctx, unitSet, line.UnitID, material->UnitID, line.QT)};
    const Decimal ordered = ctx.sql.decimal("select Qty_ordered from DBA.MF_OrderDtl where Sys2 = ?", material->Sys2);
    // Nothing ordered gives an estimate of 0 and avoids a division by zero. Otherwise, 100 planned
    // for 200 ordered with 80 completed gives 40.
    const Decimal estimate = ordered == 0 ? Decimal() : material->Qty_est.scaled(progress.completed, ordered);
    // With 25 issued elsewhere, an estimate of 40 leaves 15 outstanding; a negative figure means
    // more was issued than production so far calls for. The remaining quantity ignores progress
    // and counts this line as issued: 100 planned less 30 is 70.
    return {.estimate = estimate,
            .outstanding = estimate - progress.issuedElsewhere,
            .remaining = material->Qty_est - material->Qty_act,
            .unit = material->UnitID};
}

} // namespace korva
