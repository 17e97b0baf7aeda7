#include "benchmarks.h"
#include "korva/approval.h"
#include "support/scripted_user.h"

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

} // namespace

void measureWorkbench(Report& report) {
    Approver large("large");
    Approver fresh("fresh");
    interleave(kRounds, {[&] { large.round(); }, [&] { fresh.round(); }});
    report.ratios("workbench", large.watch, fresh.watch, 2);
    interleave(kSortRounds, {[&] { large.sortRound(); }, [&] { fresh.sortRound(); }});
    report.quickRatios("workbench", large.sorts, fresh.sorts);
}

} // namespace korva::bench
