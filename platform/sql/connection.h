#pragma once

#include "statement.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace korva {

/// The database refused a statement. The connection, and a transaction on it, can go on.
class SqlError : public std::runtime_error {
public:
    SqlError(const std::string& message, std::string state, std::string constraint = {})
        : std::runtime_error(message), state_(std::move(state)), constraint_(std::move(constraint)) {}

    /// The SQLSTATE.
    const std::string& state() const { return state_; }
    /// The violated constraint or index in lower case, if the error names one.
    const std::string& constraint() const { return constraint_; }
    bool duplicateKey() const { return state_ == "23505"; }
    /// Another user holds what the statement needed, and did not let go in time.
    bool lockMet() const { return state_ == "55P03" || state_ == "40P01"; }

private:
    std::string state_;
    std::string constraint_;
};

/// What a user is told when the server has gone, whether a window was at work on it or was just opening.
inline constexpr const char* kConnectionLost = "The connection to the database has been lost.";

/// There is no connection, or no longer one. This is not an SqlError, since no window can carry on after it.
struct ConnectionError : std::runtime_error {
    ConnectionError(const std::string& message, bool needsPassword = false)
        : std::runtime_error(message), needsPassword(needsPassword) {}

    /// The server wants a password, and got none.
    bool needsPassword;
};

/// The answer to a statement. Copies share it.
class Rows {
public:
    explicit Rows(pg_result* result);

    int size() const;
    bool empty() const { return size() == 0; }
    int columnCount() const;
    std::string columnName(int column) const;
    Value at(int row, int column = 0) const;
    /// A column of the first row; NULL when there is no row.
    Value first(int column = 0) const { return empty() ? Value() : at(0, column); }
    /// How many rows an insert, update or delete touched.
    int affected() const;

private:
    std::shared_ptr<pg_result> result_;
};

/// One connection to the database, used by one thread at a time.
class Connection {
public:
    /// `user` and `password`, when given, take the place of those in `conninfo`. The server names the connection
    /// after the user and the window that it is for ("KORVA CLERK Product Receipt"), so that others can be told who
    /// holds what they wait for.
    explicit Connection(const std::string& conninfo, const std::string& user = {}, const std::string& password = {},
                        const std::string& window = {});
    /// Connected to nothing, for a window that runs before anybody has signed in. Every statement fails.
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Texts are sent without their trailing blanks. Inside a transaction, a statement that fails spoils only itself.
    Rows run(const Sql& statement);

    template <class First, class... Rest>
    Rows run(std::string_view text, const First& first, const Rest&... rest) {
        return run(Sql(text, first, rest...));
    }

    /// Does all of `work` or none of it. Work that loses a deadlock is run again, so it must not talk to the user.
    void atomically(const std::function<void()>& work);
    bool workingAtomically() const { return atomicDepth_ > 0; }

    /// Has `undo` run if the open transaction is rolled back, so that memory can follow the database.
    void onRollback(std::function<void()> undo);

    long statementCount() const { return statementCount_; }
    /// Shows each statement to `observer` before it is sent.
    void observe(std::function<void(const Sql&)> observer) { observer_ = std::move(observer); }
    /// Shows each refusal to `observer` before it is thrown, and so also those that a window keeps to itself.
    void observeRefusals(std::function<void(const SqlError&)> observer) { refusalObserver_ = std::move(observer); }

private:
    friend class Transaction;

    Rows send(const Sql& statement);
    void command(const char* text);
    Rows checked(pg_result* result);

    pg_conn* connection_ = nullptr;
    int transactionDepth_ = 0;
    int atomicDepth_ = 0;
    std::vector<std::function<void()>> undo_;
    long statementCount_ = 0;
    std::function<void(const Sql&)> observer_;
    std::function<void(const SqlError&)> refusalObserver_;
};

/// A transaction that is rolled back unless it is committed. Transactions nest.
/// Prefer Connection::atomically; this is for a form that holds one open while its user works.
class Transaction {
public:
    /// One that only reads is refused every write. Unless it is nested, all its statements see the same moment.
    enum class Access { ReadWrite, ReadOnly };

    explicit Transaction(Connection& db, Access access = Access::ReadWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// When this throws, the transaction has been rolled back.
    void commit();

private:
    void undoInMemory();

    Connection& db_;
    bool outermost_;
    size_t undoMark_;
    bool open_ = true;
};

} // namespace korva
