#include "benchmarks.h"
#include "korva/approval.h"
#include "support/scripted_user.h"

namespace korva::bench {
namespace {

constexpr int kRounds = 40;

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
}

} // namespace korva::bench
