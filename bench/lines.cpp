/*
 * Adds the same lines to a new document in each of two plants by turns, and compares how long the
 * steps take. The base constructor finds the order and begins the document, the derived one fills
 * in its header, and compare then drives addLine on both sides. Timing happens only inside
 * addLine. discard must come last, since it also checks that every line arrived.
 */
#include "benchmarks.h"
#include "korva/issue.h"
#include "korva/machine.h"
#include "support/scripted_user.h"

namespace korva::bench {
namespace {

// Stopwatch::best skips the first quarter, 41 / 4 = 10 rounds, which leaves 31 times for each
// step. discard expects this same number of lines, so a side adds exactly one a round.
constexpr int kLines = 41;

/// Somebody who adds lines to one new document, and in the end discards it so that the plant stays as it was.
class Typist {
public:
    Stopwatch watch;

    void discard() {
        require(user.control("LIST").list->rows.size() == kLines, "every line is stored");
        user.press("CANCEL");
        user.answer("Discard", true);
    }

protected:
    Typist(const std::string& plant, const std::string& login, void (*browse)()) : user(conninfoOf(plant), login) {
        // Runs before the derived constructors, so Clerk can already type the order into its
        // header.
        order =
            user.context().sql.text("select max(TrNo) from MF_OrderHdr where TrType = 'POB' and Qty_ordered = 100000");
        user.open(browse);
        user.press("INSERT");
    }

    test::ScriptedUser user;
    /// The running order that history.sql adds. Its product and materials are those of all the finished ones.
    std::string order;
};

class Clerk : public Typist {
public:
    explicit Clerk(const std::string& plant) : Typist(plant, "CLERK", TMATERIALISSUE) {
        user.choose("LOC:TRTYPE", "Material issue");
        user.type("INT4:ORDERNO", order);
    }

    void addLine() {
        watch.time("enter", [&] {
            user.press("INSERT");
            user.type("INT2:ORDERLINENO", "10");
            user.type("INT2:ITEMID", "FILM");
            user.type("INT2:QTYUSED", "1");
        });
        // Each line is expected to raise this message, and taking it belongs to the timed step.
        watch.time("store", [&] {
            user.press("OK");
            user.expect("Issued quantity is greather than required quantity");
        });
    }
};

class Foreman : public Typist {
public:
    explicit Foreman(const std::string& plant) : Typist(plant, "FOREMAN", TMACHINEUSED) {
        user.choose("LOC:TRTYPE", "Printing");
        user.type("MCH:MCID", "PRN1");
        user.type("MCH:SHIFT", "1");
    }

    void addLine() {
        watch.time("enter", [&] {
            user.press("INSERT");
            user.type("MCD:ORDERNO", order);
            user.type("MCD:OPERNO", "10");
            user.type("MCD:SEQ", "1");
            user.type("LOC:PROD", "5");
            user.type("MCD:QT", "50");
        });
        watch.time("complete", [&] { user.press("OK"); });
        // Checked after the clock has stopped, so "complete" holds the key press alone.
        const auto& line = user.context().MCD;
        require(!line.TrNoRcp.empty() && !line.TrnoIssue.empty(), "the line makes a receipt and an issue");
    }
};

template <class Somebody>
void compare(Report& report, const std::string& subject) {
    Somebody large("large");
    Somebody small("small");
    interleave(kLines, {[&] { large.addLine(); }, [&] { small.addLine(); }});
    large.discard();
    small.discard();
    report.ratios(subject, large.watch, small.watch, 2);
}

} // namespace

void measureLines(Report& report) {
    compare<Clerk>(report, "issue_line");
    compare<Foreman>(report, "usage_line");
}

} // namespace korva::bench
