#pragma once

#include <string>
#include <string_view>
#include <vector>

// Texts are UTF-8 throughout. Widths count characters, as the database's do.
namespace korva {

std::string_view withoutTrailingBlanks(std::string_view text);
std::string_view trimmed(std::string_view text);
std::string upper(std::string_view text);
std::string lower(std::string_view text);
bool allDigits(std::string_view text);

std::string firstCharacters(std::string_view text, size_t count);

/// The pieces between any of the separators, empty ones included.
std::vector<std::string> split(std::string_view text, std::string_view separators);

} // namespace korva
