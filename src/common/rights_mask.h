#pragma once

#include "platform/rights/rights.h"
#include "platform/ui/window_manager.h"
#include "rights_lists.h"

namespace korva {

/// Guards a window: it opens only with the right "Access", and Ctrl+F8 opens the rights editor.
///
///     RightsMask rights{*this, rights::PClosePO};
///     ignore.shownWhen(rights.unrestricted("Restrict Ignore"));
///
/// Conditions on controls are asked at every event, so a right that is granted or withdrawn takes effect at once.
class RightsMask {
public:
    /// The key and its list come from the rights map, which the database's routines ask too.
    RightsMask(WindowManager& window, RightsKey rights);

    /// False also for a right that this window's list does not have.
    bool has(std::string_view right) const;
    /// A "Restrict" right takes something away from those who hold it, except from a supervisor.
    bool restricted(std::string_view right) const { return has(right) && !isSupervisor(ctx_); }

    /// The same as conditions for a control, where naming a right that the list lacks is a mistake.
    Control::Condition granted(std::string_view right) const;
    Control::Condition unrestricted(std::string_view right) const;

    bool lists(std::string_view right) const;

private:
    std::string listed(std::string_view right) const;

    Context& ctx_;
    std::string key_;
    std::vector<std::string> names_;
};

} // namespace korva
