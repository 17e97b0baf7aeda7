#include "benchmarks.h"
#include "korva/approval.h"
#include "support/scripted_user.h"

#include <atomic>
#include <chrono>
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

/// Watches, from a connection of its own, how long the transactions of the other connections to a plant last: as
/// long as each of them, it holds its locks.
class LockWatch {
public:
    explicit LockWatch(const std::string& plant) : thread_([this, plant] { watch(plant); }) {}
    ~LockWatch() { stop(); }

    /// The longest in seconds.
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
            const Value oldest = db.run("select max(extract(epoch from clock_timestamp() - xact_start))::text "
                                        "from pg_stat_activity where datname = current_database() "
                                        "and pid <> pg_backend_pid()")
                                     .first();
            if (!oldest.null())
                longest_ = std::max(longest_, std::stod(oldest.text()));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::atomic<bool> done_ = false;
    double longest_ = 0;
    std::thread thread_;
};

/// The manager approves all machine usage that waits, in a copy of a plant made afresh for each round.
class BulkApprover {
public:
    explicit BulkApprover(std::string plant) : plant_(std::move(plant)) {}

    void round() {
        const std::string copy = plant_ + "_copy";
        Connection server(conninfoOf("postgres"), "korva");
        server.run("create database ? template ? strategy file_copy", Sql::identifier(copy), Sql::identifier(plant_));
        {
            Connection owner(conninfoOf(copy), "korva");
            const int waiting = owner.run(kWaiting).first().integer();
            require(waiting > 0, "machine usage waits in " + plant_);
            test::ScriptedUser user(conninfoOf(copy), "MANAGER");
            user.open(TPendingApproval);
            user.choose("SHEET5", "Machine Used");
            LockWatch locks(copy);
            watch.time("approve_all", [&] { user.press("APPROVEALL:MCH"); });
            longestLock = std::max(longestLock, locks.stop());
            require(user.waiting() == test::ScriptedUser::Waiting::Window, "Approve All leaves nothing");
            require(owner.run(kWaiting).first().integer() == 0, "Approve All approves all");
            user.press("EXIT");
        }
        server.run("drop database ? with (force)", Sql::identifier(copy));
    }

    Stopwatch watch;
    double longestLock = 0;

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
    BulkApprover many("backlog");
    BulkApprover few("approvals");
    interleave(kApproveRounds, {[&] { many.round(); }, [&] { few.round(); }});
    report.ratio("approve_all.ten_times", many.watch.best("approve_all"), few.watch.best("approve_all"), 12);
    report.figure("approve_all.longest_lock_seconds", std::max(many.longestLock, few.longestLock), kLongestLock);
}

} // namespace korva::bench
