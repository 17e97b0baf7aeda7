#pragma once

#include "date_time.h"
#include "decimal.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace korva {

enum class Type { Text, Integer, Decimal, Date, Time };

/// Any value on its way to or from the database, held as the text that the database exchanges, or NULL.
/// NULL reads as empty, 0, no date or no time.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::string text) : text_(std::move(text)), null_(false) {}
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(Decimal number) : Value(number.text()) {}
    Value(Date date) : text_(date.iso()), null_(date.empty()) {}
    Value(Time time) : text_(time.iso()), null_(time.empty()) {}
    template <class Whole, std::enable_if_t<std::is_integral_v<Whole> || std::is_enum_v<Whole>, int> = 0>
    Value(Whole number) : Value(std::to_string(static_cast<long long>(number))) {}

    bool null() const { return null_; }
    const std::string& text() const { return text_; }
    /// A text that is no number reads as 0; SQL's true reads as 1.
    Decimal decimal() const;
    int integer() const { return decimal().whole(); }
    Date date() const { return Date::ofIso(text_); }
    Time time() const { return Time::ofIso(text_); }

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::string text_;
    bool null_ = true;
};

/// Points at a field of a record buffer, or at a working value of a window, whatever its type.
class Binding {
public:
    Binding() = default;
    Binding(std::string& text) : Binding(Type::Text, &text) {}
    Binding(int& number) : Binding(Type::Integer, &number) {}
    Binding(Decimal& number) : Binding(Type::Decimal, &number) {}
    Binding(Date& date) : Binding(Type::Date, &date) {}
    Binding(Time& time) : Binding(Type::Time, &time) {}
    Binding(Type type, void* address) : type_(type), address_(address) {}

    explicit operator bool() const { return address_ != nullptr; }
    Type type() const { return type_; }
    const void* address() const { return address_; }

    Value get() const;
    void set(const Value& value) const;
    /// Empty, 0, no date or no time.
    bool blank() const;

    friend bool operator==(const Binding&, const Binding&) = default;

private:
    Type type_ = Type::Text;
    void* address_ = nullptr;
};

} // namespace korva
