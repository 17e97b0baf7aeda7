#include "benchmarks.h"
#include "korva/hours.h"
#include "korva/inspection.h"
#include "korva/issue.h"
#include "korva/labels.h"
#include "korva/machine.h"
#include "korva/receipt.h"
#include "support/scripted_user.h"

#include <fstream>
#include <libpq-fe.h>
#include <unistd.h>

namespace korva::bench {
namespace {

using test::ScriptedUser;
using Action = Input::Action;

constexpr const char* kLogin = "MANAGER";
constexpr int kRounds = 100;
/// As many rows as a list reads at a time, so a move of this length always goes to the server.
constexpr int kPage = 100;

struct Browse {
    std::string name;
    void (*open)();
    /// The numbers of the documents that it lists.
    const char* numbers;
};

const Browse kBrowses[] = {
    {"issue_browse", TMATERIALISSUE, "select TrNo from INTransHdr where TrType = 'IM'"},
    {"receipt_browse", TPRODUCTRECEIPT, "select TrNo from INTransHdr where TrType = 'FG'"},
    {"inspection_browse", TINSPECTIONRECEIVE, "select TrNo from INTransHdr where TrType = 'QI'"},
    {"usage_browse", TMACHINEUSED, "select TrNo from MF_MCHTransHdr"},
    {"hours_browse", THoursAccounting, "select TrNo from MF_HATransHdr"},
};

/// Fewer than the browses' rounds: every heading of every list makes a good many.
constexpr int kHeadingRounds = 12;

const ListView& listOf(const ScriptedUser& user) {
    return *user.control("LIST").list;
}

long highlightedRow(const ScriptedUser& user) {
    return listOf(user).firstRowNumber + user.control("LIST").choice;
}

void turnPage(ScriptedUser& user, int distance) {
    const long before = highlightedRow(user);
    user.key(Action::Move, distance);
    require(highlightedRow(user) == before + distance, "the list goes on for another page");
}

/// Somebody who looks through a browse of one plant.
class Reader {
public:
    Reader(const std::string& plant, const Browse& browse)
        : browse_(browse), user_(conninfoOf(plant), kLogin),
          number_(user_.context().sql.text("select percentile_disc(0.5) within group (order by TrNo) from (?) n",
                                           Sql(browse.numbers))) {}

    void round() {
        watch.time("open", [&] { user_.open(browse_.open); });
        watch.time("page_down", [&] { turnPage(user_, kPage); });
        watch.time("jump_to_end", [&] { user_.key(Action::Last); });
        watch.time("page_up", [&] { turnPage(user_, -kPage); });
        watch.time("sort_by_date", [&] { user_.clickHeading("LIST", "Date"); });
        watch.time("sort_by_number", [&] { user_.clickHeading("LIST", "No"); });

        locate("locate_number", number_);
        locate("locate_type_and_year", number_.substr(0, 4));
        user_.press("EXIT");
    }

    /// The worst of single steps from either end, far enough to cross into the next page.
    long statementsPerMove() {
        const Connection& db = user_.context().db;
        long most = 0;
        user_.open(browse_.open);
        for (const auto& [end, step] : {std::pair{Action::First, 1}, {Action::Last, -1}}) {
            user_.key(end);
            for (int moves = 0; moves < kPage + 1; ++moves) {
                const long before = db.statementCount();
                user_.key(Action::Move, step);
                most = std::max(most, db.statementCount() - before);
            }
        }
        user_.press("EXIT");
        return most;
    }

    Stopwatch watch;

private:
    void locate(const std::string& step, const std::string& text) {
        watch.time(step, [&] { user_.type("LOCATOR", text); });
        require(user_.cell("LIST", "No").starts_with(text), "the locator finds " + text);
    }

    const Browse& browse_;
    ScriptedUser user_;
    /// Of the document in the middle, which is as far as can be from either end.
    std::string number_;
};

/// Somebody who sorts a list by each of its headings in turn, and pages through it both ways.
class Sorter {
public:
    Sorter(const std::string& plant, void (*open)()) : user_(conninfoOf(plant), kLogin) { user_.open(open); }
    ~Sorter() { user_.press("EXIT"); }
    Sorter(const Sorter&) = delete;
    Sorter& operator=(const Sorter&) = delete;

    /// Those that the list shows.
    std::vector<std::string> headings() const {
        std::vector<std::string> titles;
        for (const ListView::Column& column : listOf(user_).columns)
            if (column.width > 0)
                titles.push_back(column.title);
        return titles;
    }

    void round(const std::string& heading) {
        const std::string step = headingStep(heading);
        // A click on the heading that the list is sorted by already would reverse it.
        const ListView& list = listOf(user_);
        if (list.sortColumn >= 0 && list.columns[list.sortColumn].title == heading)
            user_.clickHeading("LIST", heading == headings().front() ? headings().back() : headings().front());
        watch.time(step + ".sort", [&] { user_.clickHeading("LIST", heading); });
        require(!listOf(user_).descending, "a click sorts by " + heading);
        watch.time(step + ".page_down", [&] { turnPage(user_, kPage); });
        // What the row in sight holds, as a user who searches for it would type it.
        const std::string sought = user_.cell("LIST", heading);
        if (!sought.empty()) {
            watch.time(step + ".locate", [&] { user_.type("LOCATOR", sought); });
            require(user_.cell("LIST", heading) == sought, "the locator finds " + sought + " under " + heading);
            user_.type("LOCATOR", "");
        }
        searchInside(step, heading, sought);
        watch.time(step + ".jump_to_end", [&] { user_.key(Action::Last); });
        // From the end only the last page is held, so the page above must be read.
        watch.time(step + ".page_up", [&] { turnPage(user_, -kPage); });
        watch.time(step + ".sort_reversed", [&] { user_.clickHeading("LIST", heading); });
        require(listOf(user_).descending, "a second click reverses the sort by " + heading);
        watch.time(step + ".reversed_page_down", [&] { turnPage(user_, kPage); });
        watch.time(step + ".reversed_jump_to_end", [&] { user_.key(Action::Last); });
        watch.time(step + ".reversed_page_up", [&] { turnPage(user_, -kPage); });
    }

    Stopwatch watch;

private:
    /// A search that begins with "%" finds the text anywhere in the heading: a text that no row holds, which only an
    /// index of the pieces of every text can tell at once, and the end of what the row in sight holds, of three
    /// letters, which have a piece to look up, and of two, which have none. A heading that is read as a date or a
    /// number takes no "%", and is left out.
    void searchInside(const std::string& step, const std::string& heading, const std::string& sought) {
        user_.type("LOCATOR", "%ZZZNOTHERE");
        if (user_.waiting() == ScriptedUser::Waiting::Message) {
            user_.expect("");
            user_.type("LOCATOR", "");
            return;
        }
        user_.type("LOCATOR", "");
        watch.time(step + ".search_nothing", [&] { user_.type("LOCATOR", "%ZZZNOTHERE"); });
        require(listOf(user_).rows.empty(), "no row holds ZZZNOTHERE under " + heading);
        for (const auto& [length, name] : {std::pair{3U, ".search_inside"}, {2U, ".search_short"}}) {
            if (sought.size() <= length)
                continue;
            const std::string end = sought.substr(sought.size() - length);
            watch.time(step + name, [&] { user_.type("LOCATOR", "%" + end); });
            require(user_.cell("LIST", heading).find(end) != std::string::npos,
                    "the search finds " + end + " under " + heading);
        }
        user_.type("LOCATOR", "");
    }

    ScriptedUser user_;
};

/// Sends statements with nothing of KORVA in between.
class BareClient {
public:
    explicit BareClient(const std::string& plant)
        : connection_(PQconnectdb((conninfoOf(plant) + " options=-csearch_path=DBA,public user=" + kLogin).c_str()),
                      PQfinish) {}

    void readPage(const Sql& statement) {
        const std::string text = statement.numbered();
        std::vector<const char*> values;
        for (const Value& value : statement.values())
            values.push_back(value.null() ? nullptr : value.text().c_str());

        int rows = 0;
        watch.time("fill_page", [&] {
            PGresult* result = PQexecParams(connection_.get(), text.c_str(), static_cast<int>(values.size()), nullptr,
                                            values.data(), nullptr, nullptr, 0);
            rows = PQntuples(result);
            PQclear(result);
        });
        require(rows >= kPage, "the bare query reads a page");
    }

    Stopwatch watch;

private:
    std::unique_ptr<PGconn, void (*)(PGconn*)> connection_;
};

double residentMegabytes() {
    long size = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return static_cast<double>(resident * sysconf(_SC_PAGESIZE)) / 1e6;
}

} // namespace

void measureMemory(Report& report) {
    ScriptedUser user(conninfoOf("large"), kLogin);
    user.open(TMATERIALISSUE);
    const double before = residentMegabytes();
    double most = before;
    while (highlightedRow(user) < 100'000) {
        turnPage(user, kPage);
        most = std::max(most, residentMegabytes());
    }
    report.figure("issue_browse.megabytes_over_100000_rows", most - before, 20);
}

void measureBrowses(Report& report) {
    for (const Browse& browse : kBrowses) {
        Reader large("large", browse);
        Reader small("small", browse);
        interleave(kRounds, {[&] { large.round(); }, [&] { small.round(); }});
        report.ratios(browse.name, large.watch, small.watch, 2);
        report.figure(browse.name + ".statements_per_move", large.statementsPerMove(), 12);
    }
}

void measureHeadings(Report& report) {
    struct Listed {
        std::string name;
        void (*open)();
    };
    std::vector<Listed> lists;
    for (const Browse& browse : kBrowses)
        lists.push_back({browse.name, browse.open});
    lists.push_back({"label_browse", TPRINTLABEL});

    for (const auto& [name, open] : lists) {
        Sorter large("large", open);
        Sorter small("small", open);
        const std::vector<std::string> headings = large.headings();
        require(headings == small.headings(), name + " shows the same headings on both plants");
        for (const std::string& heading : headings)
            interleave(kHeadingRounds, {[&] { large.round(heading); }, [&] { small.round(heading); }});
        report.quickRatios(name, large.watch, small.watch);
    }
}

void measurePageFill(Report& report) {
    Sql pageQuery;
    Stopwatch watch;
    BareClient bare("large");
    ScriptedUser user(conninfoOf("large"), kLogin);
    user.open(TMATERIALISSUE);
    user.context().db.observe([&](const Sql& statement) {
        if (statement.numbered().find(" order by ") != std::string::npos)
            pageQuery = statement;
    });

    const auto scrollOn = [&] {
        // With the highlight on the last row held, the new page leaves it where it is.
        const int list = user.window().focus;
        user.send({Action::Choose, list, static_cast<int>(listOf(user).rows.size()) - 1});
        watch.time("fill_page", [&] { user.send({Action::Scroll, list, 1}); });
    };
    // The bare client comes second, and so finds the page in the server's cache.
    for (int round = 0; round < 2 * kRounds; ++round) {
        scrollOn();
        bare.readPage(pageQuery);
    }
    report.ratio("issue_browse.fill_page_over_libpq", watch.best("fill_page"), bare.watch.best("fill_page"), 2);
}

} // namespace korva::bench
