#pragma once

#include "operation.h"
#include "support/scripted_user.h"

#include <functional>
#include <random>

namespace korva::test {

/// How often things go wrong on purpose: once in so many operations.
struct Mishaps {
    int seed = 1;
    int operationsPerCut = 30;
    /// Zero for a user whose program cannot be killed, because it is the test's own.
    int operationsPerKill = 0;
};

/// A user's connections: the one that the windows work on, and the test's own beside it.
class Desk {
public:
    Desk(const std::string& conninfo, const char* login)
        : conninfo(conninfo), plant(conninfo, "korva"), user(conninfo, login) {}

    /// A script through the windows, which may throw Hands::Stopped.
    using Script = std::function<void(Operation&, std::mt19937& dice)>;

    /// What a user in a program of its own tells the test.
    struct Reports {
        /// The verb, kind or document has changed.
        std::function<void(const Operation&)> progress;
        /// Asks to be killed now, and waits for it if it must die before the next statement.
        std::function<void(bool waits)> die;
    };

    /// Runs the script as one operation and goes back to the menu. False when the user has to sign in again.
    bool perform(Operation& operation, const Mishaps& mishaps, const Script& script, const Reports& reports = {});

    const std::string conninfo;
    Connection plant;
    ScriptedUser user;
    const int backend = user.context().sql.integer("select pg_backend_pid()");
};

} // namespace korva::test
