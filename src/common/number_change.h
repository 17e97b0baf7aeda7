#pragma once

#include "platform/thread/context.h"

namespace korva {

/// The "Change TRNo" dialog for the document in a header buffer. It refuses a number that any document of the same
/// table has, whatever its site or state. It leaves the response "cancelled"; callers refresh in any case.
struct NumberChange {
    std::string name;
    FileManager& header;
    /// The TrNo field of that buffer.
    std::string& number;
    /// Gives the document its new number; it runs atomically. Without it the header row is updated, and the
    /// machine-usage lines that quote the old number follow through their foreign keys.
    std::function<void(const std::string& newNumber)> renumber;
    /// Whether the dialog closes even when the database has refused the renumbering.
    bool closesAfterRefusal = false;
};

/// The whole body of a number-change procedure: runNumberChange([](Context& ctx) { return NumberChange{...}; }).
void runNumberChange(const std::function<NumberChange(Context&)>& describe);

} // namespace korva
