// Eight users at once on the same few items and orders, while their connections are cut, the programs of some of
// them are killed, and the server is killed.
//
// KORVA_WORKLOAD_OPERATIONS gives the size and KORVA_WORKLOAD_SEED the seed. The seed fixes the dice of every
// operation; who gets there first is up to the machine. So is what the dice then pick: when a document has been taken
// by another user, or the server was killed in the middle of a batch, the dice go on to other errands. A run that has
// not done each errand twice when it reaches its size goes on, and favours what it still lacks.

#include "desk.h"
#include "errand.h"
#include "platform/sql/plain_words.h"
#include "server.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace korva::test {
namespace {

using namespace std::chrono_literals;

/// Those who work in a program of their own, which is killed now and then, are marked.
constexpr std::pair<const char*, bool> kLogins[] = {{"CLERK", false},  {"CLERK", true},    {"FOREMAN", false},
                                                    {"FOREMAN", true}, {"MANAGER", false}, {"MANAGER", true},
                                                    {"ADMIN", false},  {"ADMIN", false}};
constexpr int kTimesEachErrand = 2;
constexpr std::string_view kDeadlock = "40P01";
constexpr std::string_view kLockTimeout = "55P03";
/// Every user but the stranger holds every right.
constexpr std::string_view kNoRight = "KV406";

int setting(const char* name, int usual) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::stoi(text) : usual;
}

long timesShown(const Operation& operation, std::string_view text) {
    return std::ranges::count_if(operation.messages,
                                 [&](const std::string& message) { return message.find(text) != message.npos; });
}

class Workload : public testing::Test {
protected:
    void run() {
        std::vector<std::jthread> users;
        for (const auto& [login, ownProgram] : kLogins)
            users.emplace_back([this, login, ownProgram](const std::stop_token& stop) {
                ownProgram ? workInOwnProgram(login, stop) : work(login, stop);
            });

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
                if (!worded || (error.constraint().ends_with("_trno") && operation.verb != "renumber") ||
                    (error.state() == kNoRight && operation.verb != "trespass"))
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

        constexpr const char* kRow = "{:12}{:11}{:>10}{:>10}{:>10}{:>10}{:>10}\n";
        fmt::print(kRow, "", "", "done", "refused", "overtaken", "cut off", "killed");
        std::vector<std::pair<std::string, std::string>> errands = everyErrand();
        for (const char* kind : {"issue", "usage", "inspection", "hours"})
            errands.emplace_back("carry on", kind);
        for (const auto& [verb, kind] : errands)
            fmt::print(kRow, verb, kind, count(verb, kind, "done"), count(verb, kind, "refused"),
                       count(verb, kind, "overtaken"), count(verb, kind, "cut off"), count(verb, kind, "killed"));

        std::map<std::string, int> states;
        for (const Operation& operation : operations_)
            for (const SqlError& error : operation.refusals)
                ++states[error.state()];
        std::string byState;
        for (const auto& [state, times] : states)
            byState += fmt::format(" {} {},", state, times);
        fmt::print("Refused by the database, by SQLSTATE:{}\n", byState.substr(0, byState.size() - 1));
        fmt::print("Seed {}: {} operations, {} connections cut, {} programs of users killed, the server killed {} "
                   "times\n",
                   seed_, operations_.size(), cuts(), kills_.load(), crashes_.load());
    }

    long cuts() const { return std::ranges::count(operations_, true, &Operation::cut); }

    void reportLosses() {
        const int lost = Connection(server_.conninfo(), "korva")
                             .run("select count(*) from Workload.Faults where Rule ~ '^what was acknowledged'")
                             .first()
                             .integer();
        fmt::print("Every acknowledged change is present: {}\n", lost == 0 ? "yes" : fmt::format("no, {} lost", lost));
    }

    bool everythingWasDone() const {
        return std::ranges::all_of(everyErrand(), [this](const auto& errand) {
            return count(errand.first, errand.second, "done") >= kTimesEachErrand;
        });
    }

    void expectEverythingDone() const {
        for (const auto& [verb, kind] : everyErrand())
            EXPECT_GE(count(verb, kind, "done"), kTimesEachErrand) << verb << " " << kind;
    }

    std::atomic<int> crashes_ = 0;
    std::atomic<int> kills_ = 0;

private:
    void work(const char* login, const std::stop_token& stop) {
        std::optional<Desk> desk;
        const Desk::Script errand = [&](Operation& operation, std::mt19937& dice) {
            runErrand(operation, dice, *desk);
        };
        while (!stop.stop_requested()) {
            try {
                if (!desk)
                    desk.emplace(server_.conninfo(), login);
            } catch (const ConnectionError&) {
                std::this_thread::sleep_for(50ms);
                continue;
            }
            Operation operation = begin();
            if (!desk->perform(operation, mishaps_, errand))
                desk.reset();
            end(std::move(operation));
        }
    }

    /// A user in a program that is killed now and then. The next program of the login carries on where it stopped.
    void workInOwnProgram(const char* login, const std::stop_token& stop) {
        std::mt19937 delays(seed_);
        int killed = 0;
        while (!stop.stop_requested()) {
            Process program({std::filesystem::read_symlink("/proc/self/exe"), "desk", login},
                            {"KORVA_WORKLOAD_CONNINFO=" + server_.conninfo(),
                             fmt::format("KORVA_WORKLOAD_SEED={}", seed_),
                             fmt::format("KORVA_WORKLOAD_CUTS={}", mishaps_.operationsPerCut),
                             fmt::format("KORVA_WORKLOAD_KILLS={}", mishaps_.operationsPerKill),
                             fmt::format("KORVA_WORKLOAD_KILLED={}", killed)},
                            true);
            std::optional<Operation> current;
            bool killedOnPurpose = false;
            while (const std::optional<std::string> line = program.readLine()) {
                if (*line == "begin") {
                    if (stop.stop_requested()) {
                        program.writeLine("stop");
                        continue;
                    }
                    current = begin();
                    std::string reply = fmt::format("{} {}", current->number, current->oldest);
                    for (const int errand : current->wanted)
                        reply += fmt::format(" {}", errand);
                    program.writeLine(reply);
                } else if (*line == "kill") {
                    // It dies before the statement that it was about to send, or some way into it.
                    std::this_thread::sleep_for(std::chrono::milliseconds(delays() % 20));
                    program.signal(SIGKILL);
                    killedOnPurpose = true;
                } else if (*line == "end" && current) {
                    end(std::move(*current));
                    current.reset();
                } else if (current) {
                    takeLine(*current, *line);
                }
            }
            while (!program.exitCode())
                std::this_thread::sleep_for(10ms);
            if (program.exitCode() != (killedOnPurpose ? 128 + SIGKILL : 0))
                ADD_FAILURE() << "The program of " << login << " ended with " << *program.exitCode();
            killed = 0;
            if (killedOnPurpose) {
                ++kills_;
                if (current) {
                    awaitConnectionGone(current->number);
                    current->outcome = "killed";
                    current->acknowledged.clear();
                    current->messages.clear();
                    killed = current->number;
                    end(std::move(*current));
                }
            }
            if (!killedOnPurpose)
                return;
        }
    }

    /// The server may still be at what a killed program sent just before it died, its COMMIT among it. Until the
    /// program's connection is gone, its operation goes on for everybody else.
    void awaitConnectionGone(int operation) {
        for (;;) {
            try {
                if (Connection(server_.conninfo(), "korva")
                        .run("select from pg_stat_activity where application_name = ?", std::to_string(operation))
                        .empty())
                    return;
            } catch (const ConnectionError&) {
                // The server is being killed, and takes the connection with it.
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    /// Past its size, a run goes on for what has not been done often enough, and the dice favour it.
    Operation begin() {
        const std::lock_guard lock(mutex_);
        goingOn_.insert(++begun_);
        Operation operation{.number = begun_, .oldest = *goingOn_.begin()};
        const std::vector<std::pair<std::string, std::string>> errands = everyErrand();
        for (int errand = 0; begun_ > size_ && errand < static_cast<int>(errands.size()); ++errand)
            if (count(errands[errand].first, errands[errand].second, "done") < kTimesEachErrand)
                operation.wanted.push_back(errand);
        return operation;
    }

    void end(Operation operation) {
        if (!operation.fault.empty())
            ADD_FAILURE() << describe(operation) << ": " << operation.fault;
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
    const Mishaps mishaps_{
        .seed = seed_, .operationsPerCut = std::max(size_ / 800, 30), .operationsPerKill = std::max(size_ / 1000, 60)};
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
    expectEverythingDone();
    EXPECT_GT(cuts(), 0);
    EXPECT_GT(kills_, 0);
    EXPECT_GT(crashes_, 0);

    checkMessages();
    recordOperations();
    expectNoRows("select * from CheckInvariants()");
    expectNoRows("select * from Workload.Faults");
    reportLosses();
}

} // namespace
} // namespace korva::test
