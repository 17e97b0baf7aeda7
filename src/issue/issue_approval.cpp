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

/// How a path words an issue that leaves its plan, in the database's reasons.
Words planWords(const PlanRefusals& refusals) {
    return {{"UnplannedAndOverPlan", warning(refusals.unplannedAndOver)},
            {"Unplanned", warning(refusals.unplanned)},
            {"OverPlan", warning(refusals.over)}};
}

Words fromBrowse() {
    Words words = planWords(kFromBrowse);
    words.push_back({"OverReceiptShare", warning(kFromBrowse.over)});
    return words;
}

/// On the tab the approver may excuse what leaves the plan, giving a reason, which then gets the focus.
Words onTab() {
    return {
        {"Unplanned", warning("Cannot Approve Transaction because one or more item(s) is not in planning item(s).")},
        {"OverPlan",
         warning(
             "Cannot Approve Transaction because quantity of one or more item(s) has exceeding its planning quantity.")},
        {"OverPlanWithoutReason", warning("Please insert Reasons of Qty Exception first.")},
        {"BeyondPlanWithoutReason",
         warning(
             "The quantity of one or more item(s) has exceeding its planning quantity.|Please insert Reasons of Qty Exception first.")}};
}

/// On OK the receipts' share is asked first, with the words of that moment, unless the issue is based on a receipt:
/// then only the approval that follows asks it, in the browse's words.
Verdict refusedOnOk(const Document& issue) {
    static const Check beforeAll = [] {
        Words words = planWords(kOnOk);
        words.push_back(
            {"OverReceiptShare",
             warning(
                 "Cannot Approve transaction from Immediate Approve section, Please approve on Approval Tab.|The Quantity of one or more item(s) has exceeding its planning quantity.")});
        return refusedByRules(ApprovalWay::Immediate, std::move(words));
    }();
    static const Check afterTheRest = [] {
        Words words = planWords(kOnOk);
        words.push_back({"OverReceiptShare", warning(kFromBrowse.over)});
        return refusedByRules(ApprovalWay::Immediate, std::move(words));
    }();
    return (issue.ctx.INT4.RO_ == 0 ? beforeAll : afterTheRest)(issue);
}

/// An issue booked as a product receipt takes nothing from the plan.
bool takesMaterial(const Context& ctx) {
    return ctx.INT4.TransCode == TransCode::Issue;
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
    return {.checks = {refusedByRules(ApprovalWay::Browse, fromBrowse()), approversTurn}};
}

TabApproval issueApprovalOnTab(Context& ctx) {
    return {.approve = {.checks = {refusedByRules(ApprovalWay::Form, onTab()), approversTurn},
                        .alongside = recordException},
            .unapprove = {.checks = {orderNotClosed(ctx.INT4.OrderNo,
                                                    "Production Order has been closed.|Please reopen it first !"),
                                     unapproversTurn()}},
            .trail = {"IN", "Debit Adjustment"}};
}

ApprovalPath issueApprovalOnOk() {
    return {.checks = {refusedOnOk, approversTurn}};
}

} // namespace korva
