/*
 * Puts together the checks that an hours document must pass to be approved or unapproved. Approval
 * asks the configured rules and whose turn it is; unapproval looks at the production order as
 * well.
 */
#include "hours_approval.h"

#include "common/codes.h"

namespace korva {
namespace {

const Message kNoOrder = warning("Access denied !|Production Order not exists");

/// Unapproving asks it too, though approving an hours document is the database's to judge.
Verdict orderExists(const Document& document) {
    // The order number comes from HAH, so the document judged must be the one loaded there.
    if (!document.ctx.sql.exists("select from DBA.MF_OrderHdr where TrNo = ?", document.ctx.HAH.OrderNo))
        return kNoOrder;
    return {};
}

} // namespace

ApprovalPath hoursApproval(ApprovalWay way) {
    return {.checks = {refusedByRules(way, {{"NoOrder", kNoOrder}}), approversTurn}};
}

ApprovalPath immediateHoursApproval() {
    return {.checks = {refusedByRules(ApprovalWay::Immediate), approversTurn}};
}

ApprovalPath hoursUnapproval(Context& ctx) {
    return {.checks = {orderExists, orderNotClosed(ctx.HAH.OrderNo, kHoursOrderClosed.text), unapproversTurn()}};
}

bool hoursOrderOpen(Context& ctx) {
    // Closed itself, and a status ranked above it, counts as not open.
    return orderStatus(ctx, ctx.HAH.OrderNo) < OrderStatus::Closed;
}

} // namespace korva
