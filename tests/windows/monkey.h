#pragma once

#include "openers.h"
#include "ruler.h"
#include "typing.h"

#include <deque>
#include <map>
#include <set>

namespace korva::test {

/// What the monkeys of one run have seen.
struct Logbook {
    /// How often each window was opened from another, or else by its opener.
    std::map<std::string, int> reached;
    std::map<std::string, int> opened;
    /// How often each form was left with OK.
    std::map<std::string, int> completed;
    /// By SQLSTATE and constraint.
    std::map<std::string, int> refusals;
    std::set<std::string> faults;
    int signIns = 0;

    /// Notes a step that is about to be taken.
    void note(std::string step);
    /// Fails the test, with the steps that led there, unless this fault is known already.
    void fault(const std::string& what, const std::string& detail = {});

    /// Prints every step at once, since after a crash it is too late.
    bool tracing = false;
    std::deque<std::string> lastSteps;
};

/// A user without a plan. Part of the time it works a window the way a clerk would, which takes it deep into forms;
/// the rest of the time it does anything that keyboard and mouse allow.
class Monkey {
public:
    Monkey(const std::string& conninfo, const std::string& login, Dice& dice, Logbook& log);

    bool idle() const { return user_.waiting() == ScriptedUser::Waiting::Nothing; }
    void visit(const Opener& opener);
    /// Does one thing in the innermost window, or answers what is being asked.
    void step();
    /// Steps taken in this visit.
    int steps() const { return steps_; }
    /// The server's process of its connection.
    int backend() const { return backend_; }
    /// Answers a message or question that waits, so that the monkey can be sent away.
    void settle();

private:
    /// A window in the chain.
    struct Stay {
        std::string name;
        int steps = 0;
        std::set<int> tried;
        bool okPressed = false;
    };

    void answer();
    Input work(Stay& stay);
    Input workBrowse(Stay& stay);
    Input fillIn(int index);
    Input meddle();
    Input meddleWith(int index);
    void send(const Input& input);
    void followWindows();
    void judge(const SqlError& error);

    std::string name_;
    Dice& dice_;
    Logbook& log_;
    int steps_ = 0;
    /// In how many of a hundred steps of this visit it meddles instead of working.
    int mischief_ = 0;
    std::vector<Stay> chain_;
    /// The rest of a gesture that takes several inputs.
    std::deque<Input> gesture_;
    Sql lastStatement_;
    int backend_ = 0;
    Ruler ruler_;
    /// Last, since its windows still talk to the database while it hangs up.
    ScriptedUser user_;
};

} // namespace korva::test
