#pragma once

#include "common/approval.h"

// What the browse and the form of hours documents have in common.
namespace korva {

/// Creating, changing and voiding are filed under this name; a supervisor's unapproval under "Hours Accounting".
inline const AuditTrail kHoursTrail{"MF", "Hour Accounting"};

/// Why hours cannot be booked on, nor taken off, an order that has been closed.
inline const Message kHoursOrderClosed{"Production Order has been closed||Reopen it first !", "Failed!",
                                       MessageIcon::Stop};

/// Approval from the browse or on the form's tab.
ApprovalPath hoursApproval(ApprovalWay way);
/// On OK of a new document, whose order has only just been checked.
ApprovalPath immediateHoursApproval();
ApprovalPath hoursUnapproval(Context& ctx);

/// Whether the order of the document in HAH has not been closed, so that its approvers may still act.
bool hoursOrderOpen(Context& ctx);

} // namespace korva
