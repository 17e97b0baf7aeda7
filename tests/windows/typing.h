#pragma once

#include "platform/thread/display.h"

#include <random>

namespace korva::test {

/// Chance that is the same for a seed with every standard library, which its distributions are not.
class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}

    /// From 0 to count - 1.
    int below(size_t count) { return static_cast<int>(engine_() % count); }
    bool percent(int chance) { return below(100) < chance; }

    template <class Range>
    auto among(const Range& range) {
        return *std::next(std::begin(range), below(std::size(range)));
    }
    template <class Item>
    Item among(std::initializer_list<Item> items) {
        return items.begin()[below(items.size())];
    }

private:
    std::mt19937 engine_;
};

/// What a clerk of the demo plant might type into this field.
std::string plausibleText(Dice& dice, const ControlView& field);
/// What nobody should type, mostly of the kind that gets past the field's picture.
std::string hostileText(Dice& dice, const ControlView& field);

} // namespace korva::test
