// Two monkeys share one plant and take turns, so that each finds its documents changed, locked or gone under its hands.
//
//     KORVA_MONKEY_SEED=7 KORVA_MONKEY_STEPS=100000 KORVA_PRESET=asan scripts/test -R Monkeys -V
//
// A seed gives the same run again, however fast the machine, but not at another time of day: documents take their date
// and time from the clock, and the shift or the day may change in the middle of a run. KORVA_MONKEY_TRACE=1 prints
// every step.

#include "monkey.h"
#include "platform/beldu/beldu.h"

#include <csignal>
#include <fmt/core.h>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace korva::test {
namespace {

constexpr int kDefaultSteps = 6000;
constexpr unsigned kSecondsForAStep = 60;
/// A visit that goes on for longer is ended by hanging up, as when the program is closed.
constexpr int kLongestVisit = 400;

// What a run of the default length reaches with a wide margin, whatever the seed.
constexpr size_t kWindowsToReach = 28;
constexpr size_t kFormsToComplete = 10;

constexpr const char* kSwitches[] = {"IN_ExpDateLot",
                                     "MF_AllowIssueMatServOrder",
                                     "MF_FinishInsteadDuration",
                                     "MF_HideSetupTime",
                                     "MF_HideWaitTime",
                                     "MF_IssueMatBasedOnReceiptFG",
                                     "MF_IssueOverQty",
                                     "MF_MRVOrderAppropriatePP",
                                     "MF_OrderAppropriateMachine",
                                     "MF_UseBaseComp1",
                                     "MF_UseBOMIssue",
                                     "MF_UseLotAutonumber",
                                     "MF_UseShiftInMachineUsage",
                                     "MorvinOption",
                                     "RPT_ShowUser"};

int setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::stoi(value) : fallback;
}

std::string tally(const std::map<std::string, int>& counts) {
    std::string text = std::to_string(counts.size());
    for (const auto& [name, count] : counts)
        text += fmt::format(", {} {}", name, count);
    return text;
}

class Monkeys : public AllWindows {
protected:
    Monkeys() {
        log.tracing = setting("KORVA_MONKEY_TRACE", 0) == 1;
        // The server's own upkeep comes when its clock says. An analyze may change a plan, and with it the order of
        // rows that a query does not sort.
        db.run("do $$ declare t regclass; begin for t in select oid from pg_class where relkind = 'r' and relnamespace "
               "= 'dba'::regnamespace loop execute format('alter table %s set (autovacuum_enabled = off, "
               "toast.autovacuum_enabled = off)', t); end loop; end $$");
        std::signal(SIGALRM, [](int) {
            constexpr std::string_view hang = "A step hangs. KORVA_MONKEY_TRACE=1 shows which.\n";
            std::ignore = write(STDERR_FILENO, hang.data(), hang.size());
            std::abort();
        });
    }
    ~Monkeys() override { alarm(0); }

    void takeTurn(std::optional<Monkey>& monkey) {
        alarm(kSecondsForAStep);
        try {
            if (monkey && !monkey->idle() && monkey->steps() < kLongestVisit)
                monkey->step();
            else
                startVisit(monkey);
        } catch (const std::exception& error) {
            log.fault(fmt::format("An exception escaped: {}", error.what()));
            signOut(monkey);
        }
    }

    /// Hangs up, and waits until the server has ended the connection and let go of the locks that it held. A lock that
    /// lingers would refuse the next monkey after its lock timeout on a busy machine, and not on an idle one.
    void signOut(std::optional<Monkey>& monkey) {
        if (!monkey)
            return;
        const int backend = monkey->backend();
        monkey.reset();
        while (!db.run("select from pg_stat_activity where pid = ?", backend).empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void startVisit(std::optional<Monkey>& monkey) {
        if (monkey)
            monkey->settle();
        // One that stays signed in meets what its last visit has left in the buffers.
        if (!monkey || !monkey->idle() || dice.percent(20)) {
            signOut(monkey);
            monkey.emplace(
                plant.conninfo(),
                dice.among({"ADMIN", "ADMIN", "MANAGER", "MANAGER", "MANAGER", "CLERK", "CLERK", "FOREMAN", "VIEWER"}),
                dice, log);
        }
        if (dice.percent(10))
            changeSwitches();
        if (dice.percent(20))
            checkBooks();
        monkey->visit(nextOpener());
    }

    /// Every other visit goes to a browse of documents, since the rest is best reached from there.
    const Opener& nextOpener() {
        const std::string browse = dice.among({"TMATERIALISSUE", "TPRODUCTRECEIPT", "TINSPECTIONRECEIVE",
                                               "TMACHINEUSED", "THoursAccounting", "TPendingApproval"});
        if (dice.percent(25))
            return *std::ranges::find(openers(), browse, &Opener::procedure);
        return openers()[(seed + visits_++) * kStride % openers().size()];
    }

    /// Back to the demo plant's own, but for a few.
    void changeSwitches() {
        db.run("delete from QZCONFIG where Name <> 'MF_VarJournalType'");
        configure("MF_UseBOMIssue", "1");
        for (int count = dice.below(5); count > 0; --count) {
            const std::string name = dice.among(kSwitches);
            const std::string value = dice.among({"0", "1", "1"});
            log.note(fmt::format("{} is set to {}", name, value));
            configure(name, value);
        }
    }

    void checkBooks() {
        const Rows broken = db.run("select Invariant, Offender from DBA.CheckInvariants()");
        for (int row = 0; row < broken.size(); ++row)
            log.fault(broken.at(row, 0).text(), broken.at(row, 1).text());
    }

    const unsigned seed = setting("KORVA_MONKEY_SEED", 1);
    Dice dice{seed};
    Logbook log;

private:
    /// A prime, so that the visits come to every opener in turn without taking the lookups all in a row.
    static constexpr size_t kStride = 1009;
    size_t visits_ = 0;
};

TEST_F(Monkeys, BreakNothing) {
    const int steps = setting("KORVA_MONKEY_STEPS", kDefaultSteps);
    {
        std::optional<Monkey> monkeys[2];
        for (int step = 0, turn = 0; step < steps; ++step) {
            turn = dice.percent(4) ? 1 - turn : turn;
            takeTurn(monkeys[turn]);
        }
        for (std::optional<Monkey>& monkey : monkeys)
            if (monkey)
                monkey->settle();
    }

    std::cout << fmt::format("Seed {}, {} steps\nWindows called: {}\nWindows reached from others: {}\n"
                             "Forms completed: {}\nRefusals by the database: {}\n",
                             seed, steps, tally(log.opened), tally(log.reached), tally(log.completed),
                             tally(log.refusals));
    EXPECT_EQ(openWindowCount(), 0);
    if (steps >= kDefaultSteps) {
        EXPECT_GE(log.reached.size(), kWindowsToReach);
        EXPECT_GE(log.completed.size(), kFormsToComplete);
    }
}

} // namespace
} // namespace korva::test
