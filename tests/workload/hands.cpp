/*
 * Carries out a script's steps through a ScriptedUser and turns whatever gets in the way into
 * Hands::Stopped. Steps on a control go through step(), which checks that it is usable, acts, and
 * then clears the waiting messages. What is not on offer ends the script as "overtaken", a message
 * that is more than a notice as "refused". A stop leaves the windows as they are, until backOut()
 * closes them.
 */
#include "hands.h"

#include <algorithm>
#include <fmt/core.h>

namespace korva::test {
namespace {

using Waiting = ScriptedUser::Waiting;

/// The messages after which the work goes on.
bool onlyInforms(const std::string& text) {
    // Matched as substrings and by exact case, so the spelling here has to be that of the messages
    // shown. A message that matches none of them ends the script.
    constexpr std::string_view kNotices[] = {"Issued quantity is greather",
                                             "insufficient quantity for backflush",
                                             "1 production order success",
                                             "Journal(s) posted successfully",
                                             "Journal(s) unposted successfully",
                                             "Allocation Finish",
                                             "Actual Cost Finish"};
    return std::ranges::any_of(kNotices, [&](std::string_view notice) { return text.find(notice) != text.npos; });
}

void require(bool stillSo) {
    if (!stillSo)
        throw Hands::Stopped{"overtaken"};
}

} // namespace

void Hands::open(const std::function<void()>& procedure) {
    user_.open(procedure);
    if (const char* outcome = takeMessages())
        throw Stopped{outcome};
}

void Hands::type(const std::string& name, const std::string& text) {
    step(name, [&] { user_.type(name, text); });
}

void Hands::press(const std::string& name) {
    step(name, [&] { user_.press(name); });
}

void Hands::leave(const std::string& name) {
    // press() has already dealt with refusals, so a count that has not fallen, say 2 before and 2
    // after, means that the window stayed open without one.
    const int before = user_.openWindows();
    press(name);
    require(user_.openWindows() < before);
}

void Hands::choose(const std::string& name, const std::string& option) {
    const std::vector<std::string>& choices = user_.control(name).choices;
    require(std::ranges::find(choices, option) != choices.end());
    step(name, [&] { user_.choose(name, option); });
}

void Hands::highlight(const std::string& list, const std::string& column, const std::string& cell) {
    const std::vector<std::string> cells = user_.cells(list, column);
    require(std::ranges::find(cells, cell) != cells.end());
    step(list, [&] { user_.highlight(list, column, cell); });
}

void Hands::turnTo(const std::string& tabs, const std::string& caption) {
    step(tabs, [&] { user_.choose(tabs, caption); });
}

void Hands::sortBy(const std::string& list, const std::string& column) {
    step(list, [&] { user_.clickHeading(list, column); });
}

void Hands::find(const std::string& number) {
    sortBy("LIST", "No");
    type("LOCATOR", number);
    // If the list no longer has the number, this stops the script as overtaken.
    highlight("LIST", "No", number);
}

void Hands::backOut() {
    // Messages are cleared without stopping, whatever they say. After 20 rounds with something
    // still waiting it gives up, rather than loop for ever.
    for (int attempts = 0; user_.waiting() != Waiting::Nothing; ++attempts) {
        if (attempts == 20)
            throw std::runtime_error(fmt::format("There is no way out of {}. The last message was: {}",
                                                 user_.window().name, user_.message().text));
        if (user_.window().form && !user_.usable("CANCEL") && user_.usable("OK"))
            user_.press("OK");
        else
            user_.key(Input::Action::Escape);
        takeMessages();
    }
}

void Hands::step(const std::string& name, const std::function<void()>& action) {
    require(user_.usable(name));
    try {
        action();
    } catch (const std::runtime_error&) {
        // A step is several inputs: turning to the page or leaving a field may already have changed everything.
        if (user_.waiting() == Waiting::Nothing)
            throw;
        // If the control has become unusable, the script was overtaken; if it is still usable,
        // that does not explain the error, which is passed on.
        if (user_.waiting() == Waiting::Window) {
            require(user_.usable(name));
            throw;
        }
        const char* outcome = takeMessages();
        throw Stopped{outcome != nullptr ? outcome : "overtaken"};
    }
    if (const char* outcome = takeMessages())
        throw Stopped{outcome};
}

const char* Hands::takeMessages() {
    // Once "refused", it stays so even if a notice follows. The text is stored first, so a refused
    // step has left at least one message.
    const char* outcome = nullptr;
    for (;;) {
        if (user_.waiting() == Waiting::Question) {
            user_.answer("", true);
        } else if (user_.waiting() == Waiting::Message) {
            messages_.push_back(user_.expect("").text);
            if (!onlyInforms(messages_.back()))
                outcome = "refused";
        } else {
            return outcome;
        }
    }
}

} // namespace korva::test
