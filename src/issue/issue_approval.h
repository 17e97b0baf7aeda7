#pragma once

#include "common/approval_tab.h"

// The three ways in which an issue is approved from its own windows. Only the Approval tab can accept quantities beyond
// the plan, since only there can the approver give a reason.
namespace korva {

Document issueDocument(Context& ctx);

ApprovalPath issueApprovalInBrowse();
TabApproval issueApprovalOnTab(Context& ctx);
ApprovalPath issueApprovalOnOk();

} // namespace korva
