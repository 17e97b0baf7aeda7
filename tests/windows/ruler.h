#pragma once

#include "support/scripted_user.h"

#include <QSize>
#include <memory>

namespace korva::test {

/// Shows what a scripted user was shown as the program would, on a screen that nobody sees, and tells which windows
/// changed their size while they were open. A window that jumps under the mouse, or grows over the one beneath it,
/// makes a clerk lose the place.
class Ruler {
public:
    /// On a screen of that size, when it is the first ruler of the run; the others share its screen.
    explicit Ruler(QSize screen = {});
    ~Ruler();
    Ruler(const Ruler&) = delete;
    Ruler& operator=(const Ruler&) = delete;

    /// Takes what the user has seen since the last time, and says how each window that changed its size did so.
    std::vector<std::string> follow(ScriptedUser& user);
    static QSize screen();
    /// What the lists of the window in front hide: a cell whose text is cut short, a column behind a scroll bar.
    std::vector<std::string> hiddenInLists() const;

private:
    struct Shown;
    std::vector<Shown> shown_;
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace korva::test
