#pragma once

namespace korva {

/// The approval workbench: the documents of nine kinds that wait for the login.
void TPendingApproval();

} // namespace korva
