/*
 * Converts between Value, which holds text, and the typed variables that a Binding points at.
 * type_ selects the cast, so it must match the variable behind address_, which must exist when
 * get, set or blank is called.
 */
#include "value.h"

#include "text.h"

namespace korva {

Decimal Value::decimal() const {
    // NULL has an empty text and thus reads as 0.
    return text_ == "t" ? 1 : Decimal::parse(trimmed(text_)).value_or(0);
}

Value Binding::get() const {
    switch (type_) {
    case Type::Integer:
        return *static_cast<int*>(address_);
    case Type::Decimal:
        return *static_cast<Decimal*>(address_);
    case Type::Date:
        return *static_cast<Date*>(address_);
    case Type::Time:
        return *static_cast<Time*>(address_);
    case Type::Text:
        break;
    }
    return *static_cast<std::string*>(address_);
}

// Converts to the type of the variable, so "abc" set on an int stores 0.
void Binding::set(const Value& value) const {
    switch (type_) {
    case Type::Text:
        *static_cast<std::string*>(address_) = value.text();
        break;
    case Type::Integer:
        *static_cast<int*>(address_) = value.integer();
        break;
    case Type::Decimal:
        *static_cast<Decimal*>(address_) = value.decimal();
        break;
    case Type::Date:
        *static_cast<Date*>(address_) = value.date();
        break;
    case Type::Time:
        *static_cast<Time*>(address_) = value.time();
        break;
    }
}

bool Binding::blank() const {
    // Numbers are compared in their text form, where zero is "0".
    const bool number = type_ == Type::Integer || type_ == Type::Decimal;
    return withoutTrailingBlanks(get().text()) == (number ? "0" : "");
}

} // namespace korva
