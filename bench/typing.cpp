#include "benchmarks.h"
#include "platform/sql/scratch_cursor.h"
#include "program/workstation.h"

#include <thread>
#include <utility>

namespace korva::bench {
namespace {

using namespace std::chrono_literals;

/// Counts the clerk's statements in the server's log, which sees whatever the program sends.
class StatementLog {
public:
    StatementLog() { db_.run(R"(alter role "CLERK" in database small set log_statement = 'all')"); }
    ~StatementLog() { db_.run(R"(alter role "CLERK" in database small reset log_statement)"); }

    /// How many there are once the program has fallen silent.
    int settledCount() {
        for (int before = -1;; std::this_thread::sleep_for(1s))
            if (const int now = count("LOG:  (statement|execute)"); std::exchange(before, now) == now)
                return now;
    }

    int count(const std::string& pattern) {
        return ScratchCursor(db_).integer("select regexp_count(pg_read_file('server.log'), ?)", pattern);
    }

private:
    Connection db_{conninfoOf("small"), "korva"};
};

} // namespace

// The scripted user hands a window whole texts, so single keys can only be tried on the real program.
void measureTyping(Report& report) {
    StatementLog log;
    test::Workstation station(conninfoOf("small"), "CLERK");
    int statements = 0;
    size_t keys = 0;
    const auto typeInField = [&](const std::string& text) {
        const int before = log.settledCount();
        const int mentions = log.count(text);
        station.type(text);
        statements += log.settledCount() - before;
        keys += text.size();
        station.type("{Tab}");
        require(test::eventually([&] { return log.count(text) > mentions; }), text + " reaches its field");
    };

    // The order of a new issue, and the item of its first line.
    station.type("{alt+d}i");
    station.awaitWindow("Issue Material");
    station.type("{Insert}{Tab}{Tab}");
    typeInField("PO-BAGS");
    station.type("{alt+n}10{Tab}{alt+t}");
    typeInField("FILM");
    report.figure("typing.statements_per_key", static_cast<double>(statements) / keys, 0);
}

} // namespace korva::bench
