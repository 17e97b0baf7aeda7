#pragma once

#include <string_view>

namespace korva {

/// What to tell a clerk about a refusal that comes from the server itself rather than from a routine, which has words
/// of its own. Empty for a refusal that no clerk can cause: there the server's text says more to whoever must mend it.
std::string_view plainWordsFor(std::string_view state, std::string_view constraint);

} // namespace korva
