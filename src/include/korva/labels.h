#pragma once

#include <string>

// Roll labels.
namespace korva {

/// All labels of the user's sites, entities and periods.
void TPRINTLABEL();
/// The labels of one machine-usage line.
void TPRINTLABEL2(const std::string& site, int sys, int lineNo);

/// Mode 1 makes the label of a machine-usage line of this order, or opens the one that the line has.
/// Any other mode shows the label of the roll `noRollJadi`, to be printed again.
void FPRINTLABEL(int mode, const std::string& orderNo, const std::string& site, int sys, int lineNo,
                 const std::string& noRollJadi);

/// The rolls that the label in MFLB can have been made from, at operation `operNo` of an order that other orders quote
/// as `pegNo`: vMFLB.NoRollJadi.
void SELECTNOROLLJADI(const std::string& pegNo, int operNo);

} // namespace korva
