#include "benchmarks.h"
#include "korva/approval.h"
#include "support/scripted_user.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace korva::bench {
namespace {

constexpr int kRounds = 40;
constexpr int kSortRounds = 12;
constexpr int kPage = 100;
using Action = Input::Action;

struct Tab {
    std::string name;
    const char* caption;
    const char* list;
};

// It opens on the transfers, so they come last.
const Tab kTabs[] = {{"returns", "Return", "LIST"},
                     {"receipts", "Receipt", "LIST"},
                     {"issues", "Issue", "LIST"},
                     {"requests", "Production Request", "LIST:3"},
                     {"orders", "Production Order", "LIST:4"},
                     {"hours", "Hour Accounting", "LIST:5"},
                     {"usage", "Machine Used", "LIST:6"},
                     {"sheets", "Inspection Sheet", "LIST:10"},
                     {"transfers", "Transfer", "LIST"}};

class Approver {
public:
    explicit Approver(const std::string& plant) : user_(conninfoOf(plant), "MANAGER") {}

    void round() {
        watch.time("open", [&] { user_.open(TPendingApproval); });
        for (const Tab& tab : kTabs) {
            watch.time("tab_" + tab.name, [&] { user_.choose("SHEET5", tab.caption); });
            require(user_.control(tab.list).list->moreBelow, "more than a page of " + tab.name + " waits");
        }
        user_.press("EXIT");
    }

    /// Sorts each tab's list by each of its headings, both ways, and pages through it.
    void sortRound() {
        user_.open(TPendingApproval);
        for (const Tab& tab : kTabs) {
            user_.choose("SHEET5", tab.caption);
            // Each click shows the list anew, and its columns with it.
            std::vector<std::string> headings;
            for (const ListView::Column& column : user_.control(tab.list).list->columns)
                if (column.width > 0)
                    headings.push_back(column.title);
            for (const std::string& heading : headings) {
                const std::string step = "tab_" + tab.name + "." + headingStep(heading);
                // A click on the heading that the list is sorted by already would reverse it.
                const std::shared_ptr<const ListView> list = user_.control(tab.list).list;
                if (list->sortColumn >= 0 && list->columns[list->sortColumn].title == heading && !list->descending)
                    user_.clickHeading(tab.list, heading);
                sorts.time(step + ".sort", [&] { user_.clickHeading(tab.list, heading); });
                sorts.time(step + ".page_down", [&] { user_.key(Action::Move, kPage); });
                sorts.time(step + ".jump_to_end", [&] { user_.key(Action::Last); });
                sorts.time(step + ".sort_reversed", [&] { user_.clickHeading(tab.list, heading); });
                sorts.time(step + ".reversed_jump_to_end", [&] { user_.key(Action::Last); });
            }
        }
        user_.press("EXIT");
    }

    Stopwatch sorts;

    Stopwatch watch;

private:
    test::ScriptedUser user_;
};

/// Watches, from a connection of its own, the most seconds that a query of the server's activity answers.
class Longest {
public:
    Longest(const std::string& plant, Sql seconds)
        : seconds_(std::move(seconds)), thread_([this, plant] { watch(plant); }) {}
    ~Longest() { stop(); }

    double stop() {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
        return longest_;
    }

private:
    void watch(const std::string& plant) {
        Connection db(conninfoOf(plant), "korva");
        while (!done_) {
            if (const Value seconds = db.run(seconds_).first(); !seconds.null())
                longest_ = std::max(longest_, std::stod(seconds.text()));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const Sql seconds_;
    std::atomic<bool> done_ = false;
    double longest_ = 0;
    std::thread thread_;
};

/// How long the transactions of a login's connections to a plant last: as long as each of them, it holds its locks.
Sql longestTransaction(const std::string& login) {
    return Sql("select max(extract(epoch from clock_timestamp() - xact_start))::text from pg_stat_activity "
               "where datname = current_database() and usename = ?",
               login);
}

/// How long a connection's statement has waited for a lock: the server tells since when, so that a wait is measured
/// to within a look.
Sql longestWait(int process) {
    return Sql("select max(extract(epoch from clock_timestamp() - waitstart))::text from pg_locks "
               "where pid = ? and not granted",
               process);
}

/// A clerk who keeps adding issue lines to the order whose machine usage waits, and changing them, from a thread of
/// its own, as the issue form writes them; and how long, at the most, one of the clerk's statements waited for a lock.
class BusyClerk {
public:
    explicit BusyClerk(const std::string& plant)
        : owner_(conninfoOf(plant), "korva"), clerk_(conninfoOf(plant), "CLERK"),
          waits_(plant, longestWait(clerk_.run("select pg_backend_pid()").first().integer())),
          typing_([this] { type(); }) {}
    ~BusyClerk() { join(); }

    /// The longest wait in milliseconds.
    double stop() {
        join();
        if (failure_)
            std::rethrow_exception(failure_);
        require(lines_ > 0, "the clerk stored a line while Approve All worked");
        return waits_.stop() * 1000;
    }

private:
    void join() {
        done_ = true;
        if (typing_.joinable())
            typing_.join();
    }

    void type() try {
        // The header is there before the clerk begins, as the form stores it before its lines.
        const Rows issue = owner_.run(
            "insert into INTransHdr (SiteID, PeriodID, EntityID, XRPeriod, XRPeriodTax, TrNo, TrType, TransCode, Mf, "
            "MfRet, TrDate, TrTime, OrderNo, TrManualRef2, TaxInvoiceNo, LocationID, TaxCalc, CurrencyID, Added_by) "
            "select 'MAIN', p.PeriodID, o.EntityID, RatePeriod('COM', current_date), RatePeriod('TAX', current_date), "
            "INGetNewTrNo('IMQ', p.PeriodID), 'IMQ', 6, 1, 0, current_date, '00:00', o.TrNo, o.TrManualRef, "
            "o.TrManualRef2, o.LocationID, 'N', 'USD', 'CLERK' "
            "from MF_OrderHdr o, QZPeriod p where o.TrNo = (select max(OrderNo) from MF_MCHTransDtl) "
            "and current_date between p.StartDate and p.EndDate returning Sys");
        const Rows plan = owner_.run("select m.OperNo, m.Sys2, m.PKSys, i.Inventory_Unit from PlannedMaterial m "
                                     "join INItem i using (ItemID) where m.ItemID = 'PAPER' "
                                     "and m.OrderNo = (select max(OrderNo) from MF_MCHTransDtl)");
        require(issue.size() == 1 && plan.size() == 1, "the clerk's order plans paper");
        const Value sys = issue.first();
        while (!done_) {
            clerk_.run(
                "insert into INTransDtl (SiteID, Sys, ItemID, LocationID, UnitID, QT, QTYUSED, OrderLineNo, "
                "Numeric1, InvDiscAmt, SourceModule) values ('MAIN', ?, 'PAPER', 'FLOOR', ?, 1, 1, ?, ?, ?, 'MF')",
                sys, plan.at(0, 3), plan.at(0, 0), plan.at(0, 1), plan.at(0, 2));
            clerk_.run("update INTransDtl set QT = 2, QTYUSED = 2 where SiteID = 'MAIN' and Sys = ? "
                       "and LineNo = (select max(LineNo) from INTransDtl where SiteID = 'MAIN' and Sys = ?)",
                       sys, sys);
            ++lines_;
        }
    } catch (...) {
        failure_ = std::current_exception();
    }

    Connection owner_;
    Connection clerk_;
    Longest waits_;
    std::atomic<bool> done_ = false;
    std::atomic<int> lines_ = 0;
    std::exception_ptr failure_;
    std::thread typing_;
};

/// The manager approves all machine usage that waits, in a copy of a plant made afresh for each round: alone, while
/// another user holds one of the documents all the while, as a form does, or while a clerk keeps adding issue lines
/// to their order.
class BulkApprover {
public:
    explicit BulkApprover(std::string plant) : plant_(std::move(plant)) {}

    enum class Beside { Nobody, Holder, Clerk };

    void round(Beside beside = Beside::Nobody) {
        const std::string copy = plant_ + "_copy";
        Connection server(conninfoOf("postgres"), "korva");
        server.run("create database ? template ? strategy file_copy", Sql::identifier(copy), Sql::identifier(plant_));
        {
            Connection owner(conninfoOf(copy), "korva");
            const int waiting = owner.run(kWaiting).first().integer();
            require(waiting > 500, "more than 500 documents of machine usage wait in " + plant_);
            test::ScriptedUser user(conninfoOf(copy), "MANAGER");
            user.open(TPendingApproval);
            user.choose("SHEET5", "Machine Used");

            Connection holder(conninfoOf(copy), "korva");
            std::optional<Transaction> holding;
            std::string held;
            std::optional<BusyClerk> clerk;
            if (beside == Beside::Holder) {
                holding.emplace(holder);
                // The 501st in the order in which Approve All takes them, so that a good many stretches come before.
                // It is locked alone: a lock taken while reading past 500 others would hold them all.
                held = holder
                           .run("select h.TrNo from MF_MCHTransHdr h "
                                "join MF_MCHTransHdrApproval a using (SiteID, Sys) where a.ApproverID = 'MANAGER' "
                                "and a.Approved = 0 and a.Due = 1 and h.Approved = 0 and h.Void_ = 0 "
                                "order by SiteID, Sys offset 500 limit 1")
                           .first()
                           .text();
                holder.run("select from MF_MCHTransHdr where TrNo = ? for no key update", held);
            }
            if (beside == Beside::Clerk)
                clerk.emplace(copy);
            Longest locks(copy, longestTransaction("MANAGER"));
            watch.time(beside == Beside::Nobody   ? "approve_all"
                       : beside == Beside::Holder ? "approve_all_one_held"
                                                  : "approve_all_beside_clerk",
                       [&] { user.press("APPROVEALL:MCH"); });
            longestLock = std::max(longestLock, locks.stop());
            if (clerk)
                longestWait = std::max(longestWait, clerk->stop());
            if (beside == Beside::Holder) {
                const std::string named = "1 document was left open:|1: Another user holds this record. Please try "
                                          "again in a moment. (" +
                                          held + ")";
                require(user.expect("left open:").text == named,
                        "Approve All names the one document that another user holds");
                require(owner.run(kWaiting).first().integer() == 1, "Approve All approves all others");
            } else {
                require(user.waiting() == test::ScriptedUser::Waiting::Window, "Approve All leaves nothing");
                require(owner.run(kWaiting).first().integer() == 0, "Approve All approves all");
            }
            user.press("EXIT");
        }
        server.run("drop database ? with (force)", Sql::identifier(copy));
    }

    /// So many rounds alone, timed by their mean.
    void rounds(int count) {
        for (int i = 0; i < count; ++i)
            round();
        watch.foldLast(count);
    }

    Stopwatch watch;
    double longestLock = 0;
    /// Of the clerk beside Approve All, in milliseconds.
    double longestWait = 0;

private:
    static constexpr const char* kWaiting =
        "select count(*) from MF_MCHTransHdr h join MF_MCHTransHdrApproval a using (SiteID, Sys) "
        "where a.ApproverID = 'MANAGER' and a.Approved = 0 and h.Approved = 0 and h.Void_ = 0";
    std::string plant_;
};

} // namespace

void measureWorkbench(Report& report) {
    Approver large("large");
    Approver backlog("backlog");
    Approver fresh("fresh");
    interleave(kRounds, {[&] { large.round(); }, [&] { backlog.round(); }, [&] { fresh.round(); }});
    report.ratios("workbench", large.watch, fresh.watch, 2);
    report.quickRatios("workbench.backlog", backlog.watch, fresh.watch);
    interleave(kSortRounds, {[&] { large.sortRound(); }, [&] { backlog.sortRound(); }, [&] { fresh.sortRound(); }});
    report.quickRatios("workbench", large.sorts, fresh.sorts);
    report.quickRatios("workbench.backlog", backlog.sorts, fresh.sorts);
}

void measureApproveAll(Report& report) {
    constexpr int kApproveRounds = 2;
    // A few seconds: what a clerk who wants one of those documents, or their stock, can bear to wait.
    constexpr double kLongestLock = 5;
    // What a user cannot tell from an instant, and so the longest that a clerk's statement may wait for Approve All.
    constexpr double kLongestWait = 50;
    // Approve All of the large plant takes some five minutes, and a machine shared with others runs by turns at full
    // speed and slower: the best of two such times takes the machine as it comes, the best of two short ones catches it
    // at full speed, and the ratio would charge the large plant for the machine. So each turn of the small plant is
    // ten rounds, timed by their mean, and approves as many documents as one round of the large plant.
    constexpr int kSmallRounds = 10;
    using Beside = BulkApprover::Beside;
    BulkApprover many("backlog");
    BulkApprover few("approvals");
    // The clerk waits as long as a stretch lasts, whatever the plant, and so works beside the smaller one.
    BulkApprover besideClerk("approvals");
    interleave(kApproveRounds, {[&] { many.round(); }, [&] { few.rounds(kSmallRounds); },
                                [&] { many.round(Beside::Holder); }, [&] { besideClerk.round(Beside::Clerk); }});
    report.ratio("approve_all.ten_times", many.watch.best("approve_all"), few.watch.best("approve_all"), 12);
    // Going round the document that another user holds costs it nothing that counts.
    report.ratio("approve_all.ten_times_one_held", many.watch.best("approve_all_one_held"),
                 few.watch.best("approve_all"), 12);
    report.figure("approve_all.longest_lock_seconds",
                  std::max({many.longestLock, few.longestLock, besideClerk.longestLock}), kLongestLock);
    report.figure("approve_all.clerks_longest_wait_ms", besideClerk.longestWait, kLongestWait);
}

} // namespace korva::bench
