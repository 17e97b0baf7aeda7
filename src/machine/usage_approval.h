#pragma once

#include "common/approval_tab.h"

// Approving machine usage also makes its hours documents and completes its backflush; withdrawing undoes that.
namespace korva::machine {

inline const AuditTrail kAuditTrail{"MF", "Machine Used"};

ApprovalPath browseApproval();
ApprovalPath immediateApproval();
TabApproval tabApproval();

} // namespace korva::machine
