#include "desk.h"

#include "hands.h"

#include <algorithm>
#include <fmt/core.h>

namespace korva::test {
namespace {

constexpr std::string_view kConnectionLost = "The connection to the database has been lost.";

bool told(const Operation& operation, std::string_view text) {
    return std::ranges::any_of(operation.messages,
                               [&](const std::string& message) { return message.find(text) != message.npos; });
}

/// Backslashes and line breaks are written as \\ and \n, so that a field stays on its line.
std::string escaped(const std::string& text) {
    std::string result;
    for (const char letter : text)
        result += letter == '\\' ? "\\\\" : letter == '\n' ? "\\n" : std::string(1, letter);
    return result;
}

std::string unescaped(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i)
        result += text[i] != '\\' || i + 1 == text.size() ? text[i] : text[++i] == 'n' ? '\n' : text[i];
    return result;
}

/// The parts of a field's text, which are kept apart by a unit separator.
std::vector<std::string> parts(std::string_view text) {
    std::vector<std::string> found;
    for (size_t start = 0;;) {
        const size_t end = text.find('\x1f', start);
        found.push_back(unescaped(text.substr(start, end - start)));
        if (end == text.npos)
            return found;
        start = end + 1;
    }
}

} // namespace

bool Desk::perform(Operation& operation, const Mishaps& mishaps, const Script& script, const Reports& reports) {
    std::seed_seq seeds{mishaps.seed, operation.number};
    std::mt19937 dice(seeds);
    // The mishaps have dice of their own, so that the work is the same whether the program is killed or not.
    std::seed_seq fates{mishaps.seed, operation.number, 1};
    std::mt19937 fate(fates);
    Connection& db = user.context().db;

    // The connection goes at some statement on the way, which may be in the middle of a button's work.
    int statementsLeft = dice() % mishaps.operationsPerCut == 0 ? static_cast<int>(1 + dice() % 120) : 0;
    // The program dies anywhere, or inside the receipt form's transaction, or while Approve All is at work, or with a
    // new document on the screen. Approve All commits stretch by stretch, so it dies at any of them: at each, one time
    // in two, and so now and then after a stretch has been approved and before the rest.
    const bool killable = mishaps.operationsPerKill > 0 && reports.die;
    int killAt = killable && fate() % mishaps.operationsPerKill == 0 ? static_cast<int>(1 + fate() % 120) : 0;
    int killInReceipt = killable && fate() % 4 == 0 ? static_cast<int>(1 + fate() % 12) : 0;
    bool killInApproveAll = killable && fate() % 3 == 0;
    int killInEntry = killable && fate() % 10 == 0 ? static_cast<int>(1 + fate() % 40) : 0;
    bool inReceipt = false;

    bool connected = true;
    db.observe([&](const Sql& statement) {
        if (reports.progress)
            reports.progress(operation);
        if (--statementsLeft == 0) {
            connected = false;
            operation.cut = true;
            plant.run("select pg_terminate_backend(?)", backend);
        }
        if (!killable)
            return;
        const std::string text = statement.numbered();
        inReceipt = inReceipt || text.starts_with("lock table MF_OrderDtl");
        if (killAt > 0 && --killAt == 0)
            reports.die(false);
        if (inReceipt && killInReceipt > 0 && --killInReceipt == 0)
            reports.die(true);
        if (operation.verb == "enter" && operation.sys != 0 && killInEntry > 0 && --killInEntry == 0)
            reports.die(false);
        if (killInApproveAll && text.find("_ApproveAll(") != text.npos && fate() % 2 == 0) {
            killInApproveAll = false;
            reports.die(false);
        }
    });
    db.observeRefusals([&](const SqlError& error) { operation.refusals.push_back(error); });

    try {
        db.run("select set_config('application_name', ?, false)", operation.number);
        try {
            script(operation, dice);
            operation.outcome = "done";
        } catch (const Hands::Stopped& stopped) {
            operation.outcome = stopped.outcome;
        }
        Hands(user, operation.messages).backOut();
    } catch (const ConnectionError&) {
        operation.messages.emplace_back(kConnectionLost);
    } catch (const std::exception& error) {
        operation.fault = error.what();
        connected = false;
    }
    db.observe({});
    db.observeRefusals({});

    if (told(operation, kConnectionLost)) {
        connected = false;
        if (operation.outcome != "done")
            operation.outcome = "cut off";
    }
    if (operation.outcome != "done")
        operation.acknowledged.clear();
    return connected;
}

std::vector<std::string> linesOf(const Operation& operation) {
    std::vector<std::string> lines{"verb " + escaped(operation.verb),
                                   "kind " + escaped(operation.kind),
                                   fmt::format("sys {}", operation.sys),
                                   "outcome " + escaped(operation.outcome),
                                   fmt::format("cut {}", operation.cut ? 1 : 0),
                                   "fault " + escaped(operation.fault)};
    for (const std::string& message : operation.messages)
        lines.push_back("message " + escaped(message));
    for (const SqlError& error : operation.refusals)
        lines.push_back(fmt::format("refusal {}\x1f{}\x1f{}", escaped(error.state()), escaped(error.constraint()),
                                    escaped(error.what())));
    for (const Operation::Fact& fact : operation.acknowledged)
        lines.push_back(fmt::format("fact {}\x1f{}", escaped(fact.name), escaped(fact.value)));
    return lines;
}

void takeLine(Operation& operation, const std::string& line) {
    const size_t space = line.find(' ');
    const std::string field = line.substr(0, space);
    const std::string text = space == line.npos ? "" : line.substr(space + 1);
    if (field == "verb")
        operation.verb = unescaped(text);
    else if (field == "kind")
        operation.kind = unescaped(text);
    else if (field == "sys")
        operation.sys = std::stoi(text);
    else if (field == "outcome")
        operation.outcome = unescaped(text);
    else if (field == "cut")
        operation.cut = text == "1";
    else if (field == "fault")
        operation.fault = unescaped(text);
    else if (field == "message")
        operation.messages.push_back(unescaped(text));
    else if (const std::vector<std::string> got = parts(text); field == "refusal" && got.size() == 3)
        operation.refusals.emplace_back(got[2], got[0], got[1]);
    else if (field == "fact" && got.size() == 2)
        operation.acknowledged.push_back({got[0], got[1]});
    else
        throw std::runtime_error("A user's program wrote: " + line);
}

} // namespace korva::test
