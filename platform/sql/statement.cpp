/*
 * Keeps SQL text and values side by side, the nth mark outside quotes standing for the nth value.
 * The constructor with arguments copies text up to each mark, appends the argument, and finally
 * rejects marks left over. Marks get numbers only in numbered(), so pieces can be spliced without
 * renumbering.
 */
#include "statement.h"

#include <stdexcept>

namespace korva {
namespace {

/// The first "?" that stands outside quotes.
size_t findMark(std::string_view text) {
    // A doubled quote closes and reopens the string at once, so the mark in 'it''s ?' still counts
    // as quoted.
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (quote != 0)
            quote = text[i] == quote ? '\0' : quote;
        else if (text[i] == '\'' || text[i] == '"')
            quote = text[i];
        else if (text[i] == '?')
            return i;
    }
    return std::string_view::npos;
}

} // namespace

Sql Sql::joined(const std::vector<Sql>& pieces, std::string_view separator) {
    Sql result;
    for (const Sql& piece : pieces) {
        if (!result.empty() && !piece.empty())
            result.text_ += separator;
        result += piece;
    }
    return result;
}

Sql Sql::allOf(const std::vector<Sql>& conditions) {
    const Sql all = joined(conditions, ") and (");
    // The brackets keep an "or" inside its own condition: a and b become ((a) and (b)).
    return all.empty() ? Sql("true") : Sql("((?))", all);
}

Sql Sql::identifier(std::string_view name) {
    Sql result("\"");
    // A quote inside the name is doubled, so a"b becomes "a""b".
    for (const char letter : name)
        result.text_.append(letter == '"' ? 2 : 1, letter);
    result.text_ += '"';
    return result;
}

std::string Sql::numbered() const {
    std::string result;
    std::string_view rest = text_;
    // The search can restart after each mark because no quote is open there: "a = ? and b = ?"
    // becomes "a = $1 and b = $2".
    for (size_t number = 1; number <= values_.size(); ++number) {
        const size_t mark = findMark(rest);
        result.append(rest.substr(0, mark)).append("$").append(std::to_string(number));
        rest.remove_prefix(mark + 1);
    }
    return result.append(rest);
}

Sql& Sql::operator+=(const Sql& more) {
    text_ += more.text_;
    values_.insert(values_.end(), more.values_.begin(), more.values_.end());
    return *this;
}

void Sql::appendUpToMark(std::string_view& text) {
    const size_t mark = findMark(text);
    if (mark == std::string_view::npos)
        throw std::logic_error("More values than marks in: " + text_ + std::string(text));
    text_ += text.substr(0, mark);
    text.remove_prefix(mark + 1);
}

void Sql::appendRest(std::string_view text) {
    text_ += text;
    if (findMark(text) != std::string_view::npos)
        throw std::logic_error("More marks than values in: " + text_);
}

void Sql::append(const Value& value) {
    text_ += '?';
    values_.push_back(value);
}

} // namespace korva
