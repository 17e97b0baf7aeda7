#pragma once

#include "support/scripted_user.h"

namespace korva::test {

/// A scripted user who is not alone, and so is surprised by nothing: any step may be refused, or be no longer on offer.
class Hands {
public:
    /// Ends a script early.
    struct Stopped {
        const char* outcome;
    };

    /// The text of every message is added to `messages`.
    Hands(ScriptedUser& user, std::vector<std::string>& messages) : user_(user), messages_(messages) {}

    void open(const std::function<void()>& procedure);
    void type(const std::string& name, const std::string& text);
    /// Says yes to any question.
    void press(const std::string& name);
    /// Presses a button that is meant to close the window.
    void leave(const std::string& name);
    void choose(const std::string& name, const std::string& option);
    void highlight(const std::string& list, const std::string& column, const std::string& cell);
    /// Turns to the page of this caption.
    void turnTo(const std::string& tabs, const std::string& caption);
    void sortBy(const std::string& list, const std::string& column);
    /// Narrows a browse to the document of this number.
    void find(const std::string& number);

    /// Goes back to the menu, saving nothing unless a form insists. Throws when a window cannot be left.
    void backOut();

private:
    void step(const std::string& name, const std::function<void()>& action);
    /// Deals with the messages that are waiting, and tells what they mean for the script; null if it can go on.
    const char* takeMessages();

    ScriptedUser& user_;
    std::vector<std::string>& messages_;
};

} // namespace korva::test
