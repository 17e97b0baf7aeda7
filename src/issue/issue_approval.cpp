#include "issue_approval.h"

#include "common/codes.h"
#include "common/period.h"

namespace korva {
namespace {

/// What a path says to an issue that leaves the plan.
struct PlanRefusals {
    const char* unplannedAndOver;
    const char* unplanned;
    const char* over;
};

constexpr PlanRefusals kFromBrowse{
    "Cannot approve transaction from this section, Please approve on Approval Tab.|One or more item(s) is not in planning item(s).|The Quantity of one or more item(s) has exceeding its planning quantity.",
    "Cannot approve transaction from this section, Please approve on Approval Tab.|One or more item(s) is not in planning item(s).",
    "Cannot approve transaction from this section, Please approve on Approval Tab.|The Quantity of one or more item(s) has exceeding its planning quantity."};

constexpr PlanRefusals kOnOk{
    "Cannot approve transaction from Immediate Approve section, Please approve on Approval Tab.|One or more item(s) is not in planning item(s).|The Quantity of one or more item(s) has exceeding its planning quantity.",
    "Cannot approve transaction from Immediate Approve section, Please approve on Approval Tab.|One or more item(s) is not in planning item(s).",
    "Cannot approve transaction from Immediate Approve section, Please approve on Approval Tab.|The Quantity of one or more item(s) has exceeding its planning quantity."};

/// An issue booked as a product receipt takes nothing from the plan.
bool takesMaterial(const Context& ctx) {
    return ctx.INT4.TransCode == TransCode::Issue;
}

Verdict withinPlan(Context& ctx, const PlanRefusals& refusals) {
    const bool unplanned = issuesUnplannedItem(ctx);
    const bool over = issuesOverPlan(ctx);
    if (!unplanned && !over)
        return {};
    return warning(!unplanned ? refusals.over : over ? refusals.unplannedAndOver : refusals.unplanned);
}

Verdict withinPlanForBrowse(const Document& issue) {
    return takesMaterial(issue.ctx) ? withinPlan(issue.ctx, kFromBrowse) : Verdict();
}

Verdict withinReceiptShare(const Document& issue) {
    if (issuesOverReceiptShare(issue.ctx))
        return warning(kFromBrowse.over);
    return {};
}

Verdict withinPlanOnOk(const Document& issue) {
    if (issue.ctx.INT4.RO_ == 0 && issuesOverReceiptShare(issue.ctx))
        return warning(
            "Cannot Approve transaction from Immediate Approve section, Please approve on Approval Tab.|The Quantity of one or more item(s) has exceeding its planning quantity.");
    return withinPlan(issue.ctx, kOnOk);
}

Verdict withinPlanOrExcused(const Document& issue) {
    Context& ctx = issue.ctx;
    const bool excused = ctx.INT4.QtyException == 1;
    const bool unplanned = takesMaterial(ctx) && issuesUnplannedItem(ctx);
    if (unplanned && !excused)
        return warning("Cannot Approve Transaction because one or more item(s) is not in planning item(s).");

    const bool overPlan = takesMaterial(ctx) && issuesOverPlan(ctx);
    if (!overPlan && !issuesOverReceiptShare(ctx))
        return {};
    if (!excused)
        return warning(
            "Cannot Approve Transaction because quantity of one or more item(s) has exceeding its planning quantity.");
    if (!ctx.INT4.QtyExceptReason.empty())
        return {};
    return Refusal(
        warning(
            overPlan && !unplanned
                ? "Please insert Reasons of Qty Exception first."
                : "The quantity of one or more item(s) has exceeding its planning quantity.|Please insert Reasons of Qty Exception first."),
        ctx.INT4.QtyExceptReason);
}

void recordException(const Document& issue) {
    Context& ctx = issue.ctx;
    if (ctx.INT4.QtyException == 1 && (!takesMaterial(ctx) || issuesOverPlan(ctx) || issuesUnplannedItem(ctx)))
        ctx.sql.call("MF_ItemQtyIssueAppException", issue.SiteID, issue.Sys, ctx.INT4.OrderNo, ctx.GLO.CurrentLogin,
                     ctx.INT4.QtyExceptReason);
}

} // namespace

Document issueDocument(Context& ctx) {
    return Document::inventory(ctx, "Issue Material");
}

ApprovalPath issueApprovalInBrowse() {
    return {.checks = {finalNumber, extraFieldsSet, hasLines, linesHaveQuantity, withinPlanForBrowse,
                       withinReceiptShare, approversTurn}};
}

TabApproval issueApprovalOnTab(Context& ctx) {
    return {.approve = {.checks = {finalNumber, extraFieldsFilled, hasLines, linesHaveQuantity, withinPlanOrExcused,
                                   approversTurn},
                        .alongside = recordException},
            .unapprove = {.checks = {orderNotClosed(ctx.INT4.OrderNo,
                                                    "Production Order has been closed.|Please reopen it first !"),
                                     unapproversTurn()}},
            .trail = {"IN", "Debit Adjustment"}};
}

ApprovalPath issueApprovalOnOk() {
    return {.checks = {withinPlanOnOk, finalNumber, hasLines, linesHaveQuantity, withinReceiptShare, approversTurn}};
}

} // namespace korva
