// Eight users at once on the same few items and orders, while their connections are cut and the server is killed.
//
// KORVA_WORKLOAD_OPERATIONS gives the size and KORVA_WORKLOAD_SEED the seed. The seed fixes the dice of every
// operation; who gets there first is up to the machine.

#include "errand.h"
#include "platform/sql/plain_words.h"
#include "server.h"

#include <algorithm>
#include <atomic>
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace korva::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLogins[] = {"CLERK", "CLERK", "FOREMAN", "FOREMAN", "MANAGER", "MANAGER", "ADMIN", "ADMIN"};
constexpr int kTimesEachErrand = 2;
constexpr std::string_view kConnectionLost = "The connection to the database has been lost.";
constexpr std::string_view kDeadlock = "40P01";
constexpr std::string_view kLockTimeout = "55P03";

int setting(const char* name, int usual) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::stoi(text) : usual;
}

long timesShown(const Operation& operation, std::string_view text) {
    return std::ranges::count_if(operation.messages,
                                 [&](const std::string& message) { return message.find(text) != message.npos; });
}

/// A user's connections: the one that the windows work on, and the test's own beside it.
struct Desk {
    Desk(const std::string& conninfo, const char* login) : plant(conninfo, "korva"), user(conninfo, login) {}

    Connection plant;
    ScriptedUser user;
    const int backend = user.context().sql.integer("select pg_backend_pid()");
};

class Workload : public testing::Test {
protected:
    void run() {
        std::vector<std::jthread> users;
        for (const char* login : kLogins)
            users.emplace_back([this, login](const std::stop_token& stop) { work(login, stop); });

        while (!finished()) {
            std::this_thread::sleep_for(50ms);
            if (begun() > (crashes_ + 1) * operationsPerCrash_) {
                ++crashes_;
                server_.crash();
                fmt::print("The server was killed after {} operations\n", begun());
                std::fflush(stdout);
                expectNoRows("select * from CheckInvariants()");
            }
        }
    }

    void expectNoRows(const char* query) {
        const Rows faults = Connection(server_.conninfo(), "korva").run(query);
        for (int row = 0; row < std::min(faults.size(), 30); ++row)
            ADD_FAILURE() << faults.at(row, 0).text() << ": " << faults.at(row, 1).text();
    }

    /// Hands the users' side of the story to the database, where witness.sql compares it with its own.
    void recordOperations() {
        Connection db(server_.conninfo(), "korva");
        db.run("set synchronous_commit = off");
        for (const Operation& operation : operations_) {
            db.run("insert into Workload.Operation values (?, ?, ?, ?, ?, ?)", operation.number, operation.oldest,
                   operation.verb, operation.kind, operation.sys, operation.outcome);
            for (const Operation::Fact& fact : operation.acknowledged)
                db.run("insert into Workload.Acknowledged values (?, ?, ?, ?)", operation.number, operation.sys,
                       fact.name, fact.value);
        }
        db.run("create index on Workload.Change (Sys, Fact)");
        db.run("create index on Workload.Change (Operation)");
        db.run("analyze");
    }

    void checkMessages() const {
        long deadlocks = 0;
        long deadlocksShown = 0;
        long waitsShown = 0;
        for (const Operation& operation : operations_) {
            const auto refused = [&](std::string_view state) {
                return std::ranges::count(operation.refusals, state, &SqlError::state);
            };
            const auto fail = [&](std::string_view what) {
                ADD_FAILURE() << describe(operation) << " ran into " << what << "\n"
                              << server_.logOf(std::to_string(operation.number));
            };

            // A deadlock reads to the user like a wait that took too long.
            const long held = timesShown(operation, plainWordsFor(kDeadlock, ""));
            const long waits = std::min(held, refused(kLockTimeout));
            deadlocks += refused(kDeadlock);
            deadlocksShown += held - waits;
            waitsShown += waits;
            if (held > waits)
                fail("a deadlock");

            for (const SqlError& error : operation.refusals) {
                const bool worded =
                    error.state().starts_with("KV") || !plainWordsFor(error.state(), error.constraint()).empty();
                if (!worded || (error.constraint().ends_with("_trno") && operation.verb != "renumber"))
                    fail(error.what());
            }
        }
        fmt::print("Deadlocks: {}, of which {} reached a user. Gave way to another user: {}\n", deadlocks,
                   deadlocksShown, waitsShown);
    }

    void report() const {
        std::map<std::string, int> refusals;
        for (const Operation& operation : operations_) {
            if (operation.outcome != "refused")
                continue;
            std::string text = operation.messages.back();
            std::erase_if(text, [](char letter) { return std::isdigit(letter) != 0; });
            ++refusals[text];
        }
        for (const auto& [text, times] : refusals)
            fmt::print("{:7} {}\n", times, text);

        constexpr const char* kRow = "{:12}{:11}{:>10}{:>10}{:>10}{:>10}\n";
        fmt::print(kRow, "", "", "done", "refused", "overtaken", "cut off");
        for (const auto& [verb, kind] : everyErrand())
            fmt::print(kRow, verb, kind, count(verb, kind, "done"), count(verb, kind, "refused"),
                       count(verb, kind, "overtaken"), count(verb, kind, "cut off"));
        fmt::print("Seed {}: {} operations, {} connections cut, the server killed {} times\n", seed_,
                   operations_.size(), cuts_.load(), crashes_.load());
    }

    bool everythingWasDone() const {
        return std::ranges::all_of(everyErrand(), [this](const auto& errand) {
            return count(errand.first, errand.second, "done") >= kTimesEachErrand;
        });
    }

    std::atomic<int> cuts_ = 0;
    std::atomic<int> crashes_ = 0;

private:
    void work(const char* login, const std::stop_token& stop) {
        std::optional<Desk> desk;
        while (!stop.stop_requested()) {
            try {
                if (!desk)
                    desk.emplace(server_.conninfo(), login);
            } catch (const ConnectionError&) {
                std::this_thread::sleep_for(50ms);
                continue;
            }
            Operation operation = begin();
            if (!perform(operation, *desk))
                desk.reset();
            end(std::move(operation));
        }
    }

    /// False when the user has to sign in again.
    bool perform(Operation& operation, Desk& desk) {
        std::seed_seq seeds{seed_, operation.number};
        std::mt19937 dice(seeds);
        Connection& db = desk.user.context().db;

        // The connection goes at some statement on the way, which may be in the middle of a button's work.
        int statementsLeft = dice() % operationsPerCut_ == 0 ? static_cast<int>(1 + dice() % 120) : 0;
        bool connected = true;
        db.observe([&](const Sql&) {
            if (--statementsLeft == 0) {
                connected = false;
                ++cuts_;
                desk.plant.run("select pg_terminate_backend(?)", desk.backend);
            }
        });
        db.observeRefusals([&](const SqlError& error) { operation.refusals.push_back(error); });

        try {
            db.run("select set_config('application_name', ?, false)", operation.number);
            try {
                runErrand(operation, dice, desk.plant, desk.user);
                operation.outcome = "done";
            } catch (const Hands::Stopped& stopped) {
                operation.outcome = stopped.outcome;
            }
            Hands(desk.user, operation.messages).backOut();
        } catch (const ConnectionError&) {
            operation.messages.emplace_back(kConnectionLost);
        } catch (const std::exception& error) {
            ADD_FAILURE() << describe(operation) << ": " << error.what();
            connected = false;
        }
        db.observe({});
        db.observeRefusals({});

        if (timesShown(operation, kConnectionLost) > 0) {
            connected = false;
            if (operation.outcome != "done")
                operation.outcome = "cut off";
        }
        if (operation.outcome != "done")
            operation.acknowledged.clear();
        return connected;
    }

    Operation begin() {
        const std::lock_guard lock(mutex_);
        goingOn_.insert(++begun_);
        return {.number = begun_, .oldest = *goingOn_.begin()};
    }

    void end(Operation operation) {
        const std::lock_guard lock(mutex_);
        goingOn_.erase(operation.number);
        ++counts_[{operation.verb, operation.kind, operation.outcome}];
        operations_.push_back(std::move(operation));
    }

    int begun() {
        const std::lock_guard lock(mutex_);
        return begun_;
    }

    /// A short run goes on for a while if luck has kept something from being done.
    bool finished() {
        const std::lock_guard lock(mutex_);
        return begun_ >= size_ + kMostOvertime || (begun_ >= size_ && everythingWasDone());
    }

    int count(const std::string& verb, const std::string& kind, const std::string& outcome) const {
        const auto found = counts_.find({verb, kind, outcome});
        return found == counts_.end() ? 0 : found->second;
    }

    static std::string describe(const Operation& operation) {
        return fmt::format("Operation {} ({} {} {})", operation.number, operation.verb, operation.kind, operation.sys);
    }

    static constexpr int kMostOvertime = 4000;
    const int size_ = setting("KORVA_WORKLOAD_OPERATIONS", 1500);
    const int seed_ = setting("KORVA_WORKLOAD_SEED", 1);
    const int operationsPerCut_ = std::max(size_ / 800, 30);
    const int operationsPerCrash_ = std::max(size_ / 25, 400);
    Server server_{(size_ + kMostOvertime) / kOperationsPerOrder + 4};

    std::mutex mutex_;
    int begun_ = 0;
    std::set<int> goingOn_;
    std::vector<Operation> operations_;
    std::map<std::array<std::string, 3>, int> counts_;
};

TEST_F(Workload, EightUsersKeepTheBooksThroughCutsAndCrashes) {
    run();
    report();
    EXPECT_TRUE(everythingWasDone());
    EXPECT_GT(cuts_, 0);
    EXPECT_GT(crashes_, 0);

    checkMessages();
    recordOperations();
    expectNoRows("select * from CheckInvariants()");
    expectNoRows("select * from Workload.Faults");
}

} // namespace
} // namespace korva::test
