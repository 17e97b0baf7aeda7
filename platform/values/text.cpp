/*
 * Helpers for UTF-8 texts that work on bytes. Blanks are plain spaces only, not tabs, and the
 * functions that return a view point into the text they were given.
 */
#include "text.h"

#include <algorithm>

namespace korva {
namespace {

// Bytes of the form 10xxxxxx continue a character: é is C3 A9, and only C3 starts one.
bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

std::string_view withoutTrailingBlanks(std::string_view text) {
    // For a text of blanks only, npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string_view trimmed(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return withoutTrailingBlanks(text);
}

std::string upper(std::string_view text) {
    std::string result(text);
    // Only ASCII letters change, so the bytes of longer characters stay intact.
    for (char& letter : result)
        if (letter >= 'a' && letter <= 'z')
            letter -= 'a' - 'A';
    return result;
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& letter : result)
        if (letter >= 'A' && letter <= 'Z')
            letter += 'a' - 'A';
    return result;
}

bool allDigits(std::string_view text) {
    // Also true for an empty text.
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string firstCharacters(std::string_view text, size_t count) {
    size_t end = 0;
    for (; end < text.size(); ++end)
        if (startsCharacter(text[end]) && count-- == 0)
            break;
    return std::string(text.substr(0, end));
}

std::vector<std::string> split(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    // With <=, a separator at the end yields a last empty piece, and an empty text yields one
    // piece, so front() is valid on the result.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace korva
