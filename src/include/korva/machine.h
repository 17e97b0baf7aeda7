#pragma once

#include <string>

// Machine usage: what one machine did on one date, in one shift.
namespace korva {

void TMACHINEUSED();
void FMACHINEUSED();
void FMACHINEUSEDDTL();
/// Gives the document in MCH a new number.
void CHANGEMCHNO();
/// A remark of a line. With `readOnly` 1 it can only be looked at.
void FMFADDITIONALREMARKDTL2(int readOnly);

/// Machines of the current work centre: MFM.McID.
void SELECTMACHINEUSED();
/// Activities: MFCC.CostID.
void SELECTCCACTIVITY();

// The work that suits the machine of the document in MCH: orders (MFOH2.TrNo), the operations of the order in MCD
// (MFOD3.OperNo), and the machine steps of its operation (MFOD2.Seq). With `orderAppropriateMachine` 0, work that is
// planned elsewhere in the work centre suits as well; `useSchedule` admits only what the shift's plan names.
void SELECTMCHORDER(int orderAppropriateMachine, const std::string& workCenter, int useSchedule, int lineType);
void SELECTMCHOPERNO(int orderAppropriateMachine, const std::string& workCenter, int useSchedule,
                     const std::string& orderSiteID, int orderSys);
void SELECTMCHMACHINEPROD(int orderAppropriateMachine, const std::string& workCenter, int useSchedule,
                          const std::string& orderSiteID, int orderSys);

// The code lists of a line's extra fields: QZDMF.ID, QZDMF2.ID to QZDMF4.ID.
void TQZDETAILMF1();
void TQZDETAILMF2();
void TQZDETAILMF3();
void TQZDETAILMF4();

} // namespace korva
