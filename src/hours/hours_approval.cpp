#include "hours_approval.h"

#include "common/codes.h"

namespace korva {
namespace {

Verdict orderExists(const Document& document) {
    if (!document.ctx.sql.exists("select from DBA.MF_OrderHdr where TrNo = ?", document.ctx.HAH.OrderNo))
        return warning("Access denied !|Production Order not exists");
    return {};
}

} // namespace

ApprovalPath hoursApproval() {
    return {.checks = {finalNumber, hasLines, orderExists, approversTurn}};
}

ApprovalPath immediateHoursApproval() {
    return {.checks = {finalNumber, hasLines, approversTurn}};
}

ApprovalPath hoursUnapproval(Context& ctx) {
    return {.checks = {orderExists, orderNotClosed(ctx.HAH.OrderNo, kHoursOrderClosed.text), unapproversTurn()}};
}

bool hoursOrderOpen(Context& ctx) {
    return orderStatus(ctx, ctx.HAH.OrderNo) < OrderStatus::Closed;
}

} // namespace korva
