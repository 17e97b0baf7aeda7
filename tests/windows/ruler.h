#pragma once

#include "support/scripted_user.h"

#include <memory>

namespace korva::test {

/// Shows what a scripted user was shown as the program would, on a screen that nobody sees, and tells which windows
/// changed their size while they were open. A window that jumps under the mouse, or grows over the one beneath it,
/// makes a clerk lose the place.
class Ruler {
public:
    Ruler();
    ~Ruler();
    Ruler(const Ruler&) = delete;
    Ruler& operator=(const Ruler&) = delete;

    /// Takes what the user has seen since the last time, and says how each window that changed its size did so.
    std::vector<std::string> follow(ScriptedUser& user);

private:
    struct Shown;
    std::vector<Shown> shown_;
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace korva::test
