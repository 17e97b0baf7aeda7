/*
 * Offers the documents an issue can start from: production orders, or receipts of goods made for
 * such orders. The conditions are small SQL fragments shared by both lists, and a mode number
 * decides which of them apply. An empty fragment stands for no condition, so the queries keep one
 * shape in every mode. The fragments refer to tables by fixed aliases, which the query that uses
 * them has to provide.
 */
#include "common/codes.h"
#include "common/order_columns.h"
#include "korva/issue.h"
#include "platform/beldu/beldu.h"

// What an issue can be based on: a production order, or a receipt of that order's goods.
namespace korva {
namespace {

// Any mode other than these two filters neither by work center nor by the login's order types.
constexpr int kAtWorkCenter = 1;
// Adds to the work center filter that the login must be listed for the order's type in
// MF_TrTypeUsers.
constexpr int kAtWorkCenterAndOfOwnType = 99;

bool asksForWorkCenter(int mode) {
    return mode == kAtWorkCenter || mode == kAtWorkCenterAndOfOwnType;
}

// The caller must have MFOD3 in scope: the order list names its subquery's table so, and the
// receipt list joins it. An operation without a work center counts as blank, so a blank argument
// finds exactly the operations that have none or a blank one; it does not switch the filter off.
Sql operationAt(const std::string& workCenter) {
    return Sql("coalesce(MFOD3.WCID, '') = ?", workCenter);
}

/// The order runs and, where the mode asks for that, is of a type that the login may use.
Sql openToIssues(const Context& ctx, int mode) {
    // Refers to MFOH2 and thus fits both lists, as the receipt list joins the order too. The
    // fragment takes effect only in mode 99; in mode 1 the work center is the only extra filter.
    const Sql ofOwnType("exists (select from DBA.MF_TrTypeUsers u where u.TrType = MFOH2.TrType and u.LoginID = ?)",
                        ctx.GLO.CurrentLogin);
    return Sql::allOf({Sql("MFOH2.Status in (?, ?)", OrderStatus::Running, OrderStatus::Received),
                       mode == kAtWorkCenterAndOfOwnType ? ofOwnType : Sql()});
}

Sql withinRanges(const HostGlobals& GLO, const FileManager& documents) {
    // The prefix is put in as SQL text and not as a value, so the same ranges can limit either
    // table. The order list applies them to the order, the receipt list to the receipt itself;
    // there the order may lie in another period.
    const Sql prefix(documents.Prefix());
    return Sql("?.SiteID between ? and ? and ?.EntityID = ? and ?.PeriodID between ? and ?", prefix, GLO.SiteID1,
               GLO.SiteID2, prefix, GLO.CurrentEntityID, prefix, GLO.Period1, GLO.Period2);
}

} // namespace

void SELECTPRODUCTIONORDER_ISSUE(int mode, const std::string& workCenterID) {
    runLookup([&](Context& ctx) {
        auto& MFOH2 = ctx.MFOH2;
        // Service orders are left out unless this setting is other than 0, its default. The
        // condition on MFTT admits both kinds either way; the last condition on MFOH2 is what
        // removes them.
        const bool serviceOrders = GETCONFIG(ctx, "MF_AllowIssueMatServOrder", 0) != 0;
        // As a subquery this only asks whether a matching operation exists, so an order with three
        // operations at the work center still gives one row.
        const Sql passesWorkCenter("exists (select from DBA.MF_OrderDtl MFOD3 "
                                   "where MFOD3.SiteID = MFOH2.SiteID and MFOD3.Sys = MFOH2.Sys and ?)",
                                   operationAt(workCenterID));
        Lookup orders{
            .name = "SelectProductionOrder_issue",
            .caption = "Select Production Order",
            .rows = from(MFOH2)
                        .join(ctx.MFTT, "MFTT.TrType = MFOH2.TrType")
                        .join(ctx.INI26, "INI26.ItemID = MFOH2.ItemID")
                        .where("MFTT.TransCode in (?, ?)", MfTransCode::ProductionOrder, MfTransCode::ServiceOrder)
                        .where("MFOH2.Approved = 1 and MFOH2.Void_ = 0")
                        .where(withinRanges(ctx.GLO, MFOH2))
                        .where(openToIssues(ctx, mode))
                        .where(asksForWorkCenter(mode) ? passesWorkCenter : Sql())
                        .where(serviceOrders ? Sql() : Sql("MFOH2.TransCode <> ?", MfTransCode::ServiceOrder)),
            .columns = {ListColumn("No", MFOH2.TrNo, 67).fixed(),
                        ListColumn("Date", MFOH2.TrDate, 48).fixed(),
                        ListColumn("ItemID", MFOH2.ItemID, 80).fixed(),
                        {"Description", ctx.INI26.Description, 120},
                        ListColumn("Manual Ref.", MFOH2.TrManualRef, 69).fixed(),
                        ListColumn("Other Ref.", MFOH2.TrManualRef2, 69).fixed(),
                        {"Qty Order", MFOH2.Qty_ordered, 60},
                        {"UnitID", MFOH2.UnitID, 40}},
            .key = MFOH2.TrNo};
        return withOrderColumns(ctx, std::move(orders));
    });
}

void SELECTRECEIPTFG_ISSUE(int mode, const std::string& workCenterID) {
    runLookup([&](Context& ctx) {
        auto& COS = ctx.COS;
        auto& MCD = ctx.MCD;
        auto& MFOH2 = ctx.MFOH2;
        // A receipt can be the basis of one such issue at a time. It disappears from the list once
        // a shop-floor issue with MfRet 0 carries its number in InvoiceNo, and returns when that
        // issue is void.
        const Sql notYetIssuedFor("not exists (select from DBA.INTransHdr i where i.InvoiceNo = COS.TrNo "
                                  "and i.TransCode = ? and i.Mf = ? and i.MfRet = 0 and i.Void_ = 0)",
                                  TransCode::Issue, MfMark::ShopFloor);
        // The joins to usage lines, receipt lines and operations can each multiply the rows. One
        // usage line, two receipt lines and three operations give six rows for a single receipt;
        // if the mode keeps one of the operations, two remain. The work center among the carried
        // fields therefore belongs to the chosen row, not to the receipt as a whole. The condition
        // on TrManualRef keeps only usage documents whose number the receipt itself names.
        return Lookup{.name = "SelectReceiptFG_issue",
                      .caption = "Select Receipt FG",
                      .rows = from(COS)
                                  .joinMany(MCD, "MCD.TrNoRcp = COS.TrNo")
                                  .join(ctx.MCH, "MCH.SiteID = MCD.SiteID and MCH.Sys = MCD.Sys")
                                  .joinMany(ctx.COS1, "COS1.SiteID = COS.SiteID and COS1.Sys = COS.Sys")
                                  .join(ctx.INI26, "INI26.ItemID = COS1.ItemID")
                                  .join(MFOH2, "MFOH2.TrNo = COS.OrderNo")
                                  .joinMany(ctx.MFOD3, "MFOD3.SiteID = MFOH2.SiteID and MFOD3.Sys = MFOH2.Sys")
                                  .where("COS.TrManualRef = MCH.TrNo")
                                  .where("COS.TransCode = ? and COS.Void_ = 0", TransCode::Receipt)
                                  .where(withinRanges(ctx.GLO, COS))
                                  .where(openToIssues(ctx, mode))
                                  .where(notYetIssuedFor)
                                  .where(asksForWorkCenter(mode) ? operationAt(workCenterID) : Sql()),
                      .columns = {{"No.", COS.TrNo, 60},
                                  {"Date", COS.TrDate, 40},
                                  {"Item ID", ctx.COS1.ItemID, 120},
                                  {"Description", ctx.INI26.Description, 80},
                                  {"Machine Usage", ctx.MCH.TrNo, 60},
                                  {"Qty Accept", MCD.QT, 60},
                                  {"Qty Reject", MCD.Qty_Reject, 60},
                                  {"Unit ID", MCD.UnitID, 30},
                                  {"Prod.Order", MFOH2.TrNo, 60},
                                  {"Prod.Request", MFOH2.TrManualRef2, 100}},
                      .key = COS.TrNo,
                      .carried = {MCD.Qty, MFOH2.TrManualRef, ctx.MFOD3.WCID}};
    });
}

} // namespace korva
