#include "connection.h"

#include "plain_words.h"
#include "platform/values/text.h"

#include <libpq-fe.h>
#include <thread>

namespace korva {
namespace {

constexpr int kDeadlockAttempts = 4;
constexpr std::chrono::milliseconds kDeadlockPause{100};
constexpr std::string_view kDeadlock = "40P01";

std::string errorField(const pg_result* result, int field) {
    const char* text = PQresultErrorField(result, field);
    return text != nullptr ? text : "";
}

/// The server's lines of explanation, parted by "|" as in a message, without the indent that libpq gives the later
/// ones.
std::string linesOf(std::string_view text) {
    std::string lines;
    for (const std::string& line : split(std::string(text), "\n")) {
        std::string_view words = line;
        words.remove_prefix(std::min(words.find_first_not_of(" \t"), words.size()));
        words.remove_suffix(words.size() - std::min(words.find_last_not_of(" \t\r") + 1, words.size()));
        if (!words.empty())
            lines.append(lines.empty() ? "" : "|").append(words);
    }
    return lines;
}

template <class Work>
auto retryingDeadlocks(const Work& work) {
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const SqlError& error) {
            if (error.state() != kDeadlock || attempt == kDeadlockAttempts)
                throw;
        }
        // Coming back at once could snatch the row from the winner before it wakes, and deadlock the two again.
        std::this_thread::sleep_for(attempt * kDeadlockPause);
    }
}

} // namespace

Rows::Rows(pg_result* result) : result_(result, PQclear) {}

int Rows::size() const {
    return PQntuples(result_.get());
}

int Rows::columnCount() const {
    return PQnfields(result_.get());
}

std::string Rows::columnName(int column) const {
    return PQfname(result_.get(), column);
}

Value Rows::at(int row, int column) const {
    return PQgetisnull(result_.get(), row, column) != 0 ? Value() : Value(PQgetvalue(result_.get(), row, column));
}

int Rows::affected() const {
    return Value(PQcmdTuples(result_.get())).integer();
}

Connection::Connection(const std::string& conninfo, const std::string& user, const std::string& password,
                       const std::string& window) {
    // Later keywords win, and empty values are ignored: the timeout is only a default, the user is not.
    const char* keywords[] = {"connect_timeout", "dbname",           "user", "password",
                              "client_encoding", "application_name", nullptr};
    std::string name = "KORVA";
    for (const std::string* part : {&user, &window})
        if (!part->empty())
            name += " " + *part;
    const char* values[] = {"10", conninfo.c_str(), user.c_str(), password.c_str(), "UTF8", name.c_str(), nullptr};
    connection_ = PQconnectdbParams(keywords, values, 1);
    try {
        if (PQstatus(connection_) != CONNECTION_OK)
            throw ConnectionError(linesOf(PQerrorMessage(connection_)), PQconnectionNeedsPassword(connection_) != 0);
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
        // Compiling a plan to machine code takes longer than any statement that a window sends.
        command("set search_path = DBA, public; set datestyle = ISO; set lock_timeout = '5s'; set jit = off");
    } catch (...) {
        PQfinish(connection_);
        throw;
    }
}

Connection::~Connection() {
    PQfinish(connection_);
}

Rows Connection::run(const Sql& statement) {
    ++statementCount_;
    if (observer_)
        observer_(statement);
    if (transactionDepth_ == 0)
        return retryingDeadlocks([&] { return send(statement); });

    Transaction guard(*this);
    Rows rows = send(statement);
    guard.commit();
    return rows;
}

void Connection::atomically(const std::function<void()>& work) {
    const auto once = [&] {
        Transaction transaction(*this);
        ++atomicDepth_;
        try {
            work();
        } catch (...) {
            --atomicDepth_;
            throw;
        }
        --atomicDepth_;
        transaction.commit();
    };
    // An inner try would keep the locks of the outer work, and run into the same deadlock again.
    if (workingAtomically())
        once();
    else
        retryingDeadlocks(once);
}

void Connection::onRollback(std::function<void()> undo) {
    if (transactionDepth_ > 0)
        undo_.push_back(std::move(undo));
}

Rows Connection::send(const Sql& statement) {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(statement.values().size());
    for (const Value& value : statement.values()) {
        texts.emplace_back(withoutTrailingBlanks(value.text()));
        values.push_back(value.null() ? nullptr : texts.back().c_str());
    }
    return checked(PQexecParams(connection_, statement.numbered().c_str(), static_cast<int>(values.size()), nullptr,
                                values.data(), nullptr, nullptr, 0));
}

void Connection::command(const char* text) {
    checked(PQexec(connection_, text));
}

Rows Connection::checked(pg_result* result) {
    Rows rows(result);
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return rows;
    if (PQstatus(connection_) != CONNECTION_OK || errorField(result, PG_DIAG_SEVERITY_NONLOCALIZED) != "ERROR")
        throw ConnectionError(kConnectionLost);

    const std::string state = errorField(result, PG_DIAG_SQLSTATE);
    const std::string constraint = errorField(result, PG_DIAG_CONSTRAINT_NAME);
    // A routine that refuses says why in its own words, also when it refuses for want of a lock.
    const bool routineSpoke = errorField(result, PG_DIAG_SOURCE_FUNCTION) == "exec_stmt_raise";
    const std::string words(routineSpoke ? "" : plainWordsFor(state, constraint));
    SqlError error(words.empty() ? errorField(result, PG_DIAG_MESSAGE_PRIMARY) : words, state, constraint);
    if (refusalObserver_)
        refusalObserver_(error);
    throw error;
}

Transaction::Transaction(Connection& db, Access access)
    : db_(db), outermost_(db.transactionDepth_ == 0), undoMark_(db.undo_.size()) {
    if (access == Access::ReadOnly)
        db_.command(outermost_ ? "begin isolation level repeatable read read only"
                               : "savepoint nested; set transaction read only");
    else
        db_.command(outermost_ ? "begin" : "savepoint nested");
    ++db_.transactionDepth_;
}

Transaction::~Transaction() {
    if (!open_)
        return;
    --db_.transactionDepth_;
    // A rollback fails only when the connection is gone, and then the server has rolled back already.
    PQclear(PQexec(db_.connection_, outermost_ ? "rollback" : "rollback to nested; release nested"));
    undoInMemory();
}

void Transaction::commit() {
    open_ = false;
    --db_.transactionDepth_;
    try {
        db_.command(outermost_ ? "commit" : "release nested");
    } catch (...) {
        undoInMemory();
        throw;
    }
    if (outermost_)
        db_.undo_.clear();
}

void Transaction::undoInMemory() {
    for (; db_.undo_.size() > undoMark_; db_.undo_.pop_back())
        db_.undo_.back()();
}

} // namespace korva
