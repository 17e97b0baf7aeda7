/*
 * Gives each test a database of its own, cloned from the demo plant, and removes it afterwards.
 * PlantCopy creates and drops the database and its roles over short connections to another one.
 * Plant then loads the entry shorthand into its session and, when the test ends, lets its users
 * hang up before it checks the books.
 */
#include "plant.h"

#include <atomic>
#include <fmt/core.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace korva::test {
namespace {

std::string conninfoOf(const std::string& database) {
    const char* server = std::getenv("KORVA_TEST_SERVER");
    if (server == nullptr)
        throw std::runtime_error("These tests need the database server that scripts/test starts");
    return fmt::format("{} dbname={}", server, database);
}

// Connects to the postgres database because a database cannot be dropped from a session inside it.
// The connection lasts for this one statement.
void administer(const Sql& statement) {
    Connection(conninfoOf("postgres"), "korva").run(statement);
}

} // namespace

PlantCopy::PlantCopy() {
    static std::atomic<int> copies = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps copies
    // within one program apart: test_4711_1, then test_4711_2.
    name_ = fmt::format("test_{}_{}", getpid(), ++copies);
    administer(Sql("create database ? template korva strategy file_copy", Sql::identifier(name_)));
    // A copy is a plant of its own, whose group of logins the demo plant's logins join.
    Connection(conninfoOf(name_), "korva").run("select DBA.TakeOwnGroup()");
}

PlantCopy::~PlantCopy() {
    // The force option ends sessions still connected to the copy, which would otherwise block the
    // drop. The roles go second, as a role cannot be dropped while objects or rights in a database
    // still depend on it.
    administer(Sql("drop database ? with (force)", Sql::identifier(name_)));
    administer(
        Sql("drop role if exists ?, ?", Sql::identifier(name_ + "_user"), Sql::identifier(name_ + "_user_writer")));
}

std::string PlantCopy::conninfo() const {
    return conninfoOf(name_);
}

Plant::Plant() {
    std::ostringstream shorthand;
    shorthand << std::ifstream(KORVA_SHORTHAND).rdbuf();
    // The connection sends one statement at a time, and this is many.
    db.run("select set_config('korva.shorthand', ?, false)", shorthand.str());
    // What is made in pg_temp belongs to this session, so db and sql can call the shorthand while
    // the users' own connections cannot.
    db.run("do $$ begin execute current_setting('korva.shorthand'); end $$");
}

void Plant::TearDown() {
    // Destroying the users joins their threads and closes their connections, so nothing is still
    // at work on the tables when they are checked.
    users_.clear();
    const Rows broken = db.run("select Invariant, Offender from DBA.CheckInvariants()");
    for (int row = 0; row < broken.size(); ++row)
        ADD_FAILURE() << broken.at(row, 0).text() << ": " << broken.at(row, 1).text();
}

void Plant::configure(const std::string& name, const std::string& value) {
    db.run("insert into QZCONFIG (Name, Value) values (?, ?) "
           "on conflict (Name, Scope, ScopeID) do update set Value = excluded.Value",
           name, value);
}

// Replaces the whole mask and adds nothing to an earlier one: 5 leaves the first and third rights
// and no others.
void Plant::grant(const std::string& login, const std::string& key, std::uint32_t mask) {
    db.run("insert into SEC (LoginID, AccessKey, Mask) values (?, ?, ?) "
           "on conflict (LoginID, AccessKey) do update set Mask = excluded.Mask",
           login, key, static_cast<int>(mask));
}

} // namespace korva::test
