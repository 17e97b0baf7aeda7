#pragma once

#include "platform/values/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace korva {

/// A statement, or a piece of one, with its values kept apart from its text.
///
///     Sql("select count(*) from INTransDtl where SiteID = ? and Sys = ?", INT4.SiteID, INT4.Sys)
///
/// Each "?" takes the next argument: a value is bound, another Sql is spliced in with its own values.
class Sql {
public:
    Sql() = default;
    Sql(const char* text) : text_(text) {}

    template <class... Arguments>
    explicit Sql(std::string_view text, const Arguments&... arguments) {
        ((appendUpToMark(text), append(arguments)), ...);
        appendRest(text);
    }

    /// The pieces that are not empty, with a separator between them.
    static Sql joined(const std::vector<Sql>& pieces, std::string_view separator);
    /// A condition that holds when all of these do. Empty ones are left out; with none left it is true.
    static Sql allOf(const std::vector<Sql>& conditions);
    /// A table or column name that did not come from the program's own text, quoted so that it is only ever a name.
    static Sql identifier(std::string_view name);

    bool empty() const { return text_.empty(); }
    /// The text with its marks numbered $1, $2, ... as the server wants them.
    std::string numbered() const;
    const std::vector<Value>& values() const { return values_; }

    Sql& operator+=(const Sql& more);

private:
    void appendUpToMark(std::string_view& text);
    void appendRest(std::string_view text);
    void append(const Sql& piece) { *this += piece; }
    void append(const char* text) { append(Value(text)); }
    void append(std::nullptr_t) { append(Value()); }
    void append(const Value& value);

    std::string text_;
    std::vector<Value> values_;
};

} // namespace korva
