#pragma once

#include <string>

// The library's entries, and the dialogs that several browses share.
namespace korva {

class ErrorClass;
class INIClass;

/// Initialises the library, once. Either object may be null; the library's own then stays in force.
extern "C" void KORVA_INIT(ErrorClass* errors, INIClass* ini);
/// Shuts the library down, once.
extern "C" void KORVA_KILL();

/// Posts one document to a ledger batch. `kind` is "IN", "HA", "ORD" or, for the period's variance allocation, "VAR".
void MF_POST(const std::string& site, int sys, const std::string& kind);
/// Gives the inventory document in INT4 a new number.
void CHANGETRANSACTIONNO();

} // namespace korva
