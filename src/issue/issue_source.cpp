/*
 * Finds and checks what an issue can be made against, and looks up the location, item and machine
 * that the form takes from it. Two shared conditions, the user's ranges and a running order, are
 * spliced into the searches for orders and receipts, so both sources are held to the same limits.
 * The functions only read; the form decides what to do with an empty result.
 */
#include "issue_source.h"

#include "common/codes.h"
#include "platform/beldu/beldu.h"

namespace korva {
namespace {

// The columns carry no prefix so that the same condition serves both order headers and inventory
// headers. Void documents are left out here, for both.
Sql inUsersRanges(const HostGlobals& GLO) {
    return Sql("Void_ = 0 and SiteID between ? and ? and EntityID = ? and PeriodID between ? and ?", GLO.SiteID1,
               GLO.SiteID2, GLO.CurrentEntityID, GLO.Period1, GLO.Period2);
}

// Inside the subquery of receiptToIssueFor the bare Status belongs to the order o, not to the
// receipt. An order with status Received still counts as running, so material can be issued after
// goods have come in.
Sql running() {
    return Sql("Status in (?, ?)", OrderStatus::Running, OrderStatus::Received);
}

/// The machine steps `m` of the order `o`.
Sql stepsOf(const std::string& orderNo) {
    return Sql("MF_OrderHdr o join MF_OrderDtl d using (SiteID, Sys) "
               "join MF_OrderDtlMch m on m.Sys2 = d.Sys2 and o.TrNo = ?",
               orderNo);
}

} // namespace

std::optional<record::MF_OrderHdr> runningOrderInRanges(Context& ctx, const std::string& orderNo) {
    return ctx.MFOH2.FindWhere("TrNo = ? and Approved = 1 and ? and ?", orderNo, inUsersRanges(ctx.GLO), running());
}

// Only service orders depend on the setting; every other kind passes once the order is the user's.
bool mayIssueTo(Context& ctx, const record::MF_OrderHdr& order, const std::string& workCenter) {
    return orderIsUsersAt(ctx, order.TrNo, workCenter) &&
           (order.TransCode != MfTransCode::ServiceOrder || GETCONFIG(ctx, "MF_AllowIssueMatServOrder", 0) == 1);
}

// The last condition leaves out the issue in hand, so a stored issue does not block its own
// receipt. A void issue does not block it either.
std::optional<record::INTransHdr> receiptToIssueFor(Context& ctx, const std::string& receiptNo) {
    return ctx.COS.FindWhere("TrNo = ? and TransCode = ? and ? "
                             "and exists (select from MF_OrderHdr o where o.TrNo = COS.OrderNo and ?) "
                             "and not exists (select from INTransHdr i where i.InvoiceNo = COS.TrNo "
                             "and i.TransCode = ? and i.Mf = ? and i.MfRet = 0 and i.Void_ = 0 "
                             "and (i.SiteID, i.Sys) <> (?, ?))",
                             receiptNo, TransCode::Receipt, inUsersRanges(ctx.GLO), running(), TransCode::Issue,
                             MfMark::ShopFloor, ctx.INT4.SiteID, ctx.INT4.Sys);
}

// One matching operation is enough. An empty work centre matches only operations that name none;
// it does not stand for all of them.
bool orderIsUsersAt(Context& ctx, const std::string& orderNo, const std::string& workCenter) {
    return ctx.sql.exists("select from MF_OrderHdr o join MF_OrderDtl d using (SiteID, Sys) "
                          "join MF_TrTypeUsers u using (TrType) "
                          "where o.TrNo = ? and coalesce(d.WCID, '') = ? and u.LoginID = ?",
                          orderNo, workCenter, ctx.GLO.CurrentLogin);
}

// The left join keeps the first operation even when its work centre is not found. With operations
// 10 and 20 and no work centre on 10, the result has no location; that of 20 is not taken instead.
std::string firstWorkCenterLocation(Context& ctx, const std::string& orderNo) {
    return ctx.sql.text("select w.LocationID from MF_OrderHdr o join MF_OrderDtl d using (SiteID, Sys) "
                        "left join MF_WORKCENTER w using (WCID) where o.TrNo = ? order by d.OperNo limit 1",
                        orderNo);
}

// An order has one row for each machine step, all with the same location, so one row is enough.
std::string machinedOrderLocation(Context& ctx, const std::string& orderNo) {
    return ctx.sql.text("select o.LocationID from ? limit 1", stepsOf(orderNo));
}

// The machine comes from the order even when the item comes from a receipt. Steps are ranked by
// operation before sequence: operation 10, sequence 2 comes before operation 20, sequence 1.
SourceDisplay describeSource(Context& ctx, const std::string& orderNo, const std::string& receiptNo) {
    const Sql itemId = receiptNo.empty() ? Sql("select ItemID from MF_OrderHdr where TrNo = ?", orderNo)
                                         : Sql("select ItemID from INTransHdr join INTransDtl using (SiteID, Sys) "
                                               "where TrNo = ? order by LineNo limit 1",
                                               receiptNo);
    // The inner query stands as a single value, hence its limit to the first line of a receipt.
    const Rows item = ctx.db.run("select ItemID, Description from INItem where ItemID = (?)", itemId);
    const Rows machine = ctx.db.run("select McID, c.Description from ? join MF_Machine c using (McID) "
                                    "order by m.OperNo, m.Seq limit 1",
                                    stepsOf(orderNo));
    return {item.first(0).text(), item.first(1).text(), machine.first(0).text(), machine.first(1).text()};
}

} // namespace korva
