/*
 * Supplies the approval of machine usage for three places: at once from the form, from the browse,
 * and from the approval tab, which alone also carries the withdrawal. Each path lists its checks
 * and a step that runs alongside, and that step includes followUpMachineUsage in each of them.
 */
#include "usage_approval.h"

#include "common/codes.h"
#include "common/period.h"

namespace korva::machine {
namespace {

void tellOfShortBackflush(const Document& document) {
    warnOfShortBackflush(document, MessageIcon::Information);
}

// The document's own period is left out of the test, so only lines that start in another period
// can stop the withdrawal here. With monthly periods, a March document with a line started on 1
// April is refused once April's IN_Status is above 0.
Verdict inventoryPeriodsOpen(const Document& document) {
    if (document.ctx.sql.exists("select from MF_MCHTransDtl d join QZPeriod p "
                                "on d.Start_MCH_DATE between p.StartDate and p.EndDate "
                                "where ? and p.PeriodID <> ? and p.IN_Status > 0",
                                document.key(), document.PeriodID))
        return warning("Transaction cannot be unapproved. Inventory period of one or more details has been closed.");
    return {};
}

// Receipts are found by the document's number in TrManualRef, hours and issues by the numbers kept
// on its lines. One posted row of any kind is enough.
bool documentsPosted(const Document& document) {
    const Sql key = document.key();
    return document.ctx.sql.exists(
        "select from INTransHdr where TransCode = ? and Mf = ? and TrManualRef = ? and Posted = 1 "
        "union all select from MF_HATransHdr where TrNo in (select trnoHrAC from MF_MCHTransDtl where ?) and Posted = 1 "
        "union all select from INTransHdr where TrNo in (select TrnoIssue from MF_MCHTransDtl where ?) and Posted = 1",
        TransCode::Receipt, MfMark::ShopFloor, document.TrNo, key, key);
}

Verdict nothingBuiltOnIt(const Document& document) {
    ScratchCursor& sql = document.ctx.sql;
    // Any answer but 1 ends the method without an objection, so the three tests below count only
    // after a 1.
    if (sql.call("MF_CheckUnapproveMchUsage", document.SiteID, document.Sys).integer() != 1)
        return {};
    if (sql.call("MF_MCHCheckUnapprove", document.SiteID, document.Sys).integer() > 0)
        return warning("Transaction cannot be unapproved ||Several Related Transaction(s) have been approved");
    // Void orders and orders with another transaction code do not hold the withdrawal up.
    if (sql.exists("select from MF_OrderHdr where TrNo in (select OrderNo from MF_MCHTransDtl where ?) "
                   "and TransCode = ? and Void_ = 0 and Status >= ?",
                   document.key(), MfTransCode::ProductionOrder, OrderStatus::Closed))
        return Message{
            "One or more Production Order used by this transaction has been closed.|Please reopen it first !",
            "Warning !", MessageIcon::Stop};
    if (documentsPosted(document))
        return Message{"Receive FG Product/Hour Accounting/Issue Material of this transaction have been posted.|"
                       "Please unpost it first !",
                       "Warning !", MessageIcon::Stop};
    return {};
}

} // namespace

ApprovalPath immediateApproval() {
    return {.checks = {refusedByRules(ApprovalWay::Immediate), approversTurn},
            .alongside = followUpMachineUsage,
            .afterwards = tellOfShortBackflush};
}

// Takes over the immediate path and replaces its first check and its alongside step. The call to
// front() relies on immediateApproval listing the rule check first; approversTurn and the notice
// on short backflush stay as they are.
ApprovalPath browseApproval() {
    ApprovalPath path = immediateApproval();
    // The browse asks with the question mark.
    path.checks.front() = refusedByRules(
        ApprovalWay::Browse,
        {{"MalformedNumber",
          {"Cannot approve document with malformed transaction number (:nnn...).", "Warning", MessageIcon::Question}}});
    // This replaces the inherited step, so followUpMachineUsage has to be called again here, or a
    // browse approval would go without it.
    path.alongside = [](const Document& document) {
        writeAuditLine(document, kAuditTrail, "approve");
        followUpMachineUsage(document);
    };
    return path;
}

TabApproval tabApproval() {
    // Unlike the other paths, the tab also refuses a number that was to be typed by hand and was left empty.
    return {.approve = {.checks = {refusedByRules(ApprovalWay::Form), approversTurn},
                        .alongside = followUpMachineUsage,
                        .afterwards = tellOfShortBackflush},
            .unapprove = {.checks = {inventoryPeriodsOpen, nothingBuiltOnIt, unapproversTurn()},
                          .alongside = followUpMachineUsage},
            .trail = kAuditTrail,
            .names = {.tab = "TAB4",
                      .characteristics = "GROUP1",
                      .sequence = "STRING3",
                      .partial = "STRING4",
                      .description = "STRING2"}};
}

} // namespace korva::machine
