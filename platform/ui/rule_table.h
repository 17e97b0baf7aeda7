#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace korva {

class Control;

/// What a row of a window's table decides about a control.
enum class Aspect { Enabled, Shown, Writable };

/// The answer of a row: whether the control is enabled, shown or writable, and when it is not, why, in the words of
/// the shop floor.
struct Ruling {
    bool holds = true;
    std::string why;
};

/// The table of a window that decides its controls in one place. Where it has a row for a control, that row alone
/// decides the aspect: the control's own conditions play no part, and a switch thrown beside it is a mistake that the
/// window refuses when it is drawn.
class RuleBook {
public:
    virtual ~RuleBook() = default;
    /// Nothing when the table has no row for the control.
    virtual std::optional<Ruling> rule(const Control& control, Aspect aspect) const = 0;
    /// While the window is drawn, the state it answers from is worked out once, not for every question.
    virtual void settle() const {}
    virtual void unsettle() const {}
};

/// A table of rules over a state of the window:
///
///     rules.enabled(date, {{[](const State& s) { return s.withLines; }, "The date is fixed once there are lines."}});
///
/// Each row lists what turns the control off, each with its reason; the first that holds is the one told. A row that
/// is written again for the same control and aspect replaces the first, so a form can put its own row in place of one
/// that it inherits. The state is worked out afresh for every question, except while the window is drawn.
template <class State>
class RuleTable final : public RuleBook {
public:
    using Test = std::function<bool(const State&)>;

    /// One reason for a control to be off.
    struct Unless {
        Unless(Test when, std::string why)
            : when(std::move(when)), why([words = std::move(why)](const State&) { return words; }) {}
        /// With a reason that depends on the state.
        template <class Words>
        requires std::is_invocable_r_v<std::string, const Words&, const State&> Unless(Test when, Words why)
            : when(std::move(when)), why(std::move(why)) {}

        Test when;
        std::function<std::string(const State&)> why;
    };
    using Row = std::vector<Unless>;

    explicit RuleTable(std::function<State()> state) : state_(std::move(state)) {}

    RuleTable& enabled(const Control& control, Row row) { return put(control, Aspect::Enabled, std::move(row)); }
    RuleTable& shown(const Control& control, Row row) { return put(control, Aspect::Shown, std::move(row)); }
    /// Read-only while one of the reasons holds.
    RuleTable& writable(const Control& control, Row row) { return put(control, Aspect::Writable, std::move(row)); }

    std::optional<Ruling> rule(const Control& control, Aspect aspect) const override {
        const auto row = rows_.find({&control, aspect});
        if (row == rows_.end())
            return std::nullopt;
        const State& state = now();
        for (const Unless& reason : row->second)
            if (reason.when(state))
                return Ruling{false, reason.why(state)};
        return Ruling{};
    }

    void settle() const override { settled_ = state_(); }
    void unsettle() const override { settled_.reset(); }

    /// The state as the rows see it now.
    State now() const { return settled_ ? *settled_ : state_(); }

private:
    RuleTable& put(const Control& control, Aspect aspect, Row row) {
        rows_.insert_or_assign({&control, aspect}, std::move(row));
        return *this;
    }

    std::function<State()> state_;
    std::map<std::pair<const Control*, Aspect>, Row> rows_;
    mutable std::optional<State> settled_;
};

} // namespace korva
