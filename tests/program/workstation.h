#pragma once

#include "process.h"

#include <chrono>

namespace korva::test {

/// The real program on a screen of its own, 1366 by 768 with a window manager, and a keyboard that a test types on.
/// What does not happen in time throws, which fails the test.
class Workstation {
public:
    /// Starts the program, and waits for its sign-in window or, given a login, its menu.
    explicit Workstation(const std::string& conninfo, const std::string& login = {});

    /// Types all of it in one go, without a look at the screen. Braces hold a key by its X name:
    ///
    ///     type("{Insert}IM{Tab}{alt+o}")
    void type(std::string_view keys, std::chrono::milliseconds perKey = {});
    /// Waits until a window has the keyboard whose caption starts like this.
    void awaitWindow(const std::string& caption);
    /// Goes over to another of the open windows.
    void switchTo(const std::string& caption);
    /// Waits for the program to end, and gives its exit code.
    int awaitExit();
    /// Ends the program at once, as pulling the plug would.
    void kill();
    /// The width and height of the window that has the keyboard, as xdotool gives them.
    std::string windowSize();
    /// Keeps a picture of the screen under this name, in the folder that KORVA_SCREENSHOTS names if it names one.
    void screenshot(const std::string& name);

private:
    std::string xdotool(std::vector<std::string> arguments);

    TemporaryFolder home_;
    Process screen_;
    std::vector<std::string> environment_;
    std::optional<Process> windowManager_;
    std::optional<Process> program_;
};

} // namespace korva::test
