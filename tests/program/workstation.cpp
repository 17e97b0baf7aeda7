/*
 * Runs the real program on a virtual X screen and works it through xdotool. The constructor starts
 * Xvfb, then openbox, then the program, each once the one before is ready, and returns when the
 * first window has the keyboard. Waiting is done by asking again and again with eventually, and a
 * wait that fails throws.
 */
#include "workstation.h"

#include "platform/values/text.h"

#include <csignal>
#include <cstdlib>
#include <fmt/core.h>
#include <thread>
#include <utility>

namespace korva::test {
namespace {

/// Xvfb complains of every display number that is taken, and xdotool of a window that closes while it is looked at.
std::vector<std::string> quietly(const char* program, std::vector<std::string> arguments) {
    // The shell takes the program as $0 and the rest as "$@". Because of exec the program replaces
    // the shell, so a signal to the Process reaches the program itself.
    arguments.insert(arguments.begin(), {"sh", "-c", R"(exec "$0" "$@" 2>/dev/null)", program});
    return arguments;
}

} // namespace

Workstation::Workstation(const std::string& conninfo, const std::string& login)
    : screen_(quietly("Xvfb", {"-displayfd", "1", "-screen", "0", "1366x768x24", "-noreset", "-nolisten", "tcp"})) {
    const std::string home = home_.path();
    // Xvfb picks a free display and prints its number; value() throws if it ends without one.
    environment_ = {"DISPLAY=:" + screen_.readLine().value(), "QT_QPA_PLATFORM=xcb", "LC_ALL=C.UTF-8"};
    // With every one of these in the temporary folder, settings neither come from the user's own
    // nor pass from one test to the next.
    for (const char* folder : {"HOME", "KORVA_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment_.push_back(fmt::format("{}={}", folder, home));

    windowManager_.emplace(std::vector<std::string>{"openbox", "--sm-disable", "--startup", "echo ready"},
                           environment_);
    while (windowManager_->readLine().value() != "ready") {
    }

    std::vector<std::string> command{KORVA_PROGRAM, "--database", conninfo};
    if (!login.empty())
        command.insert(command.end(), {"--login", login});
    program_.emplace(command, environment_);
    awaitWindow(login.empty() ? "Sign in to KORVA" : "KORVA");
}

void Workstation::type(std::string_view keys, std::chrono::milliseconds perKey) {
    std::vector<std::string> command{"key", "--delay", std::to_string(perKey.count())};
    bool named = false;
    // Splitting at both braces makes text and key names alternate, starting with text:
    // "{Insert}IM{Tab}" gives "", Insert, IM, Tab, "". The empty pieces keep the count right.
    for (std::string piece : split(keys, "{}")) {
        if (std::exchange(named, !named))
            command.push_back(std::move(piece));
        else
            for (const unsigned char letter : piece)
                command.push_back(fmt::format("U{:04X}", letter));
    }
    xdotool(std::move(command));
}

void Workstation::awaitWindow(const std::string& caption) {
    std::string active;
    const auto there = [&] {
        // A program that has ended fails the test at once, not after the full wait.
        if (const auto code = program_->exitCode())
            throw std::runtime_error(fmt::format("The program ended with code {} before it showed {}", *code, caption));
        active = xdotool({"getwindowfocus", "getwindowname"});
        return active.starts_with(caption);
    };
    if (!eventually(there))
        throw std::runtime_error(fmt::format("Waited for {}, but the keyboard is with {}", caption, active));
}

void Workstation::switchTo(const std::string& caption) {
    // The search gives up when any window closes under it. And a busy program may still be asking for the keyboard for
    // a window that has just opened, and so take it back.
    const auto stays = [&] {
        // xdotool reads the caption as a regular expression; the anchors keep out longer captions.
        xdotool({"search", "--onlyvisible", "--name", "^" + caption + "$", "windowactivate"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return xdotool({"getwindowfocus", "getwindowname"}) == caption + "\n";
    };
    if (!eventually(stays))
        throw std::runtime_error("Cannot switch to " + caption);
}

int Workstation::awaitExit() {
    if (!eventually([&] { return program_->exitCode().has_value(); }))
        throw std::runtime_error("The program does not end");
    return *program_->exitCode();
}

void Workstation::kill() {
    program_->signal(SIGKILL);
    awaitExit();
}

void Workstation::screenshot(const std::string& name) {
    // readAll waits for the picture to be written; without it, the destructor would stop import at
    // once.
    if (const char* folder = std::getenv("KORVA_SCREENSHOTS"))
        Process({"import", "-window", "root", fmt::format("{}/{}.png", folder, name)}, environment_).readAll();
}

std::string Workstation::windowSize() {
    const std::string geometry = xdotool({"getwindowfocus", "getwindowgeometry"});
    // Leaves out the window's id and position, so that only the size is compared. Without the
    // word, the result is empty.
    return geometry.substr(std::min(geometry.find("Geometry:"), geometry.size()));
}

std::string Workstation::xdotool(std::vector<std::string> arguments) {
    return Process(quietly("xdotool", std::move(arguments)), environment_).readAll();
}

} // namespace korva::test
