#pragma once

#include <string>

// Receipt inspection.
namespace korva {

void TINSPECTIONRECEIVE();
void FINSPECTIONRECEIVE();
void FINSPECTIONRECEIVEDTL();

/// Running orders that have goods to inspect: MFOH2.TrNo. A work centre keeps only those with an operation there.
void SELECTORDERTOINSPECTION(const std::string& workCenterID);
/// The receipt lines of the order INT2.ROTNo that still have quantity to inspect: vMFIS.TrNo and vMFIS.LineNo.
void SELECTPOREJECT();

} // namespace korva
