#pragma once

#include <string>

// The lookups of the manufacturing common library. Each opens on the code that its key field holds, and leaves the
// chosen row in that buffer.
namespace korva {

/// Projects: QZP2.ProjectID.
void SELECTMFPROJECT();
/// Working shifts: MFT.TimeID.
void SELECTTIME();
/// Labour codes: MFCC.CostID.
void SELECTCOSTCODE();
/// Approved production orders of the user's ranges: MFOH2.TrNo. Mode 1 lists only those that pass the work centre.
void SELECTPRODUCTIONORDER(int mode, const std::string& workCenter);
/// Locations of the user's sites and entities that are not blocked: INL.LocationID.
void SELECTMFLOCATION1();

} // namespace korva
