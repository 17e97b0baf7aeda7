#pragma once

#include <string>

// The planning library.
namespace korva {

/// Shows a document in the report of a print button, to be read but not printed.
void MFPREVIEWBUTTON(const std::string& reportId, const std::string& title, const std::string& site, int sys);

} // namespace korva
