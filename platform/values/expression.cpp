/*
 * Evaluates a stored expression by recursive descent: comparison, joining, sum and product stand
 * for the ranks of binary operators, and they ask the next tighter one for operands and compute at
 * once, without building a tree. Brackets lead from operand back to comparison. The methods share
 * rest_, the part not yet read, and consume it from the front, so the order of their calls is the
 * order of reading. Malformed leaves the recursion from whatever depth it has reached, and
 * evaluate turns it into an empty result, as it does with ArithmeticError.
 */
#include "expression.h"

#include "text.h"

#include <algorithm>
#include <cctype>

namespace korva {
namespace {

struct Malformed {};

// A Value keeps its content as text, so a text that Date::ofIso can read counts as a date here too
// and yields its day number.
std::optional<Decimal> numberIn(const Value& value) {
    if (const Date date = value.date(); !date.empty())
        return date.dayNumber();
    return Decimal::parse(trimmed(value.text()));
}

Decimal asNumber(const Value& value) {
    return numberIn(value).value_or(0);
}

/// Two numbers compare as numbers, anything else as texts.
std::strong_ordering compare(const Value& left, const Value& right) {
    // '10' > '9' holds because both sides are numbers; as texts, 1 would sort before 9. If one
    // side is no number, both compare as texts, and blanks at their ends do not count.
    const std::optional<Decimal> a = numberIn(left);
    const std::optional<Decimal> b = numberIn(right);
    return a && b ? *a <=> *b : withoutTrailingBlanks(left.text()) <=> withoutTrailingBlanks(right.text());
}

/// Works out the expression while reading it, with one function for each rank of operator.
class Evaluator {
public:
    Evaluator(std::string_view expression, const BoundNames& names) : rest_(expression), names_(names) {}

    Value whole() {
        Value result = comparison();
        // Leftovers make the expression malformed. In `1 < 2 < 3` comparison stops after its first
        // test, and `< 3` remains.
        if (!trimmed(rest_).empty())
            throw Malformed();
        return result;
    }

private:
    Value comparison() {
        using Test = bool (*)(std::partial_ordering);
        // Symbols of two characters must come first: if < were tried before <=, `1 <= 2` would
        // leave `= 2` behind, which is no operand.
        static constexpr std::pair<std::string_view, Test> tests[] = {{"<>", std::is_neq},  {"<=", std::is_lteq},
                                                                      {">=", std::is_gteq}, {"=", std::is_eq},
                                                                      {"<", std::is_lt},    {">", std::is_gt}};
        Value left = joining();
        for (const auto& [symbol, holds] : tests)
            if (take(symbol))
                return holds(compare(left, joining()));
        return left;
    }

    Value joining() {
        Value result = sum();
        while (take("&"))
            result = result.text() + sum().text();
        return result;
    }

    Value sum() {
        // The loop groups from the left, so 10 - 4 - 3 gives 3. An operand that is no number
        // counts as 0.
        for (Value result = product();;) {
            if (take("+"))
                result = asNumber(result) + asNumber(product());
            else if (take("-"))
                result = asNumber(result) - asNumber(product());
            else
                return result;
        }
    }

    Value product() {
        for (Value result = operand();;) {
            if (take("*"))
                result = asNumber(result) * asNumber(operand());
            else if (take("/"))
                result = asNumber(result) / asNumber(operand());
            else
                return result;
        }
    }

    Value operand() {
        // The sign applies to the next operand alone, before * or / sees it, and it may follow
        // them: 2 * -3 gives -6.
        if (take("-"))
            return -asNumber(operand());
        if (take("'"))
            return restOfText();
        if (take("(")) {
            Value inner = comparison();
            require(")");
            return inner;
        }
        // The failed calls of take have already skipped the blanks, so the word starts at the
        // front of rest_. Numbers and TODAY are tested before the bound names and therefore win
        // over a name spelled the same.
        const std::string word = upper(takeWord());
        if (const std::optional<Decimal> number = Decimal::parse(word))
            return *number;
        if (word == "TODAY") {
            require("(");
            require(")");
            return Date::today();
        }
        const auto bound = names_.find(word);
        if (bound == names_.end())
            throw Malformed();
        return bound->second;
    }

    std::string restOfText() {
        // Starts behind the opening quote and keeps blanks. For `a''b'` the first round adds a and
        // sees another quote; the loop step adds that quote and skips it; the second round adds b
        // and returns a'b.
        for (std::string text;; text += '\'', rest_.remove_prefix(1)) {
            const size_t quote = rest_.find('\'');
            if (quote == std::string_view::npos)
                throw Malformed();
            text += rest_.substr(0, quote);
            rest_.remove_prefix(quote + 1);
            if (!rest_.starts_with('\''))
                return text;
        }
    }

    std::string_view takeWord() {
        const auto inWord = [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == ':' || c == '.'; };
        const std::string_view word(rest_.begin(), std::ranges::find_if_not(rest_, inWord));
        rest_.remove_prefix(word.size());
        return word;
    }

    bool take(std::string_view symbol) {
        rest_ = trimmed(rest_);
        if (!rest_.starts_with(symbol))
            return false;
        rest_.remove_prefix(symbol.size());
        return true;
    }

    void require(std::string_view symbol) {
        if (!take(symbol))
            throw Malformed();
    }

    // A view of the caller's text: both it and the names must outlive the evaluator.
    std::string_view rest_;
    const BoundNames& names_;
};

} // namespace

std::optional<Value> evaluate(std::string_view expression, const BoundNames& names) {
    try {
        return Evaluator(expression, names).whole();
    } catch (const Malformed&) {
        return std::nullopt;
    } catch (const ArithmeticError&) {
        return std::nullopt;
    }
}

// A date survives the way through its day number. Where the arithmetic fails, the result is a
// default Date.
Date asDate(const Value& result) {
    try {
        return Date::ofDayNumber(asNumber(result).whole());
    } catch (const ArithmeticError&) {
        return {};
    }
}

} // namespace korva
