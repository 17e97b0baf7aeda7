#pragma once

// Hours accounting.
namespace korva {

void THoursAccounting();
/// The document in HAH.
void FHoursAccounting();
/// The line in HAD, of the document in HAH and the order Glo.OrderNo.
void FHoursAccountingDtl();
/// Gives the document in HAH a new number.
void ChangeHATrNo();

} // namespace korva
