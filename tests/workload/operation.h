#pragma once

#include "platform/sql/connection.h"

#include <string>
#include <vector>

namespace korva::test {

/// One thing that a user set out to do, from the menu and back to it.
struct Operation {
    int number = 0;
    /// The earliest operation that was still going on when this one began.
    int oldest = 0;
    /// In the run's overtime, the errands (by their place in everyErrand()) that have not yet been done often enough,
    /// which the dice then favour.
    std::vector<int> wanted;
    std::string verb;
    /// issue, usage, receipt, inspection, hours, order, batch, variance or roll.
    std::string kind;
    int sys = 0;
    /// "done", "refused" with a message, "overtaken" by another user so that the window did not offer it, "cut off",
    /// or "killed" with its program.
    std::string outcome;
    /// Every message that the user was shown.
    std::vector<std::string> messages;
    /// Every statement that the database refused, whether the user was told or not.
    std::vector<SqlError> refusals;

    /// What the user may rely on once it is done, in the terms of witness.sql.
    struct Fact {
        std::string name;
        std::string value;
    };
    std::vector<Fact> acknowledged;

    /// Whether its connection was cut on purpose.
    bool cut = false;
    /// What went wrong in the test itself.
    std::string fault;
};

/// An operation as lines of text, for a user who works in a program of its own: each line names a field.
std::vector<std::string> linesOf(const Operation& operation);
/// Takes in one such line.
void takeLine(Operation& operation, const std::string& line);

} // namespace korva::test
