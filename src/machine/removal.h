#pragma once

#include "common/approval.h"

// Machine usage can be taken back only while nothing has been built on it.
namespace korva::machine {

/// Whether a later operation has been reported that rests on this document's output.
bool laterOperationReported(const Document& document);

/// Refuses the deletion of these lines (a condition over MF_MCHTransDtl) once a receipt of theirs has been inspected.
Verdict receiptsUninspected(Context& ctx, const Sql& lines);

/// The same check, which shows a failure of its question under this caption and then refuses without further words.
Check failingUnder(std::string caption, Check check);

} // namespace korva::machine
