#include "support/plant.h"
#include "workstation.h"

namespace korva::test {
namespace {

class SignIn : public Plant {
protected:
    // The login is the whole server's, not the plant's: left behind, it would refuse the next run its AddLogin.
    void TearDown() override {
        Plant::TearDown();
        if (!guarded_)
            return;
        db.run(R"(drop owned by "GUARDED")");
        db.run(R"(drop role "GUARDED")");
    }

    /// Adds the login GUARDED, the only one of whom the test server wants a password.
    void addGuardedLogin() {
        guarded_ = true;
        db.run(R"(do $$ begin
                      perform AddLogin('GUARDED', 'Gale Guarded');
                      alter role "GUARDED" password 'It''s 100%';
                      execute format('copy (values (%L), (%L)) to %L', 'local all GUARDED scram-sha-256',
                                     'local all all trust', current_setting('hba_file'));
                      perform pg_reload_conf();
                  end $$)");
        ASSERT_TRUE(eventually([&] {
            try {
                const Connection withoutPassword(plant.conninfo(), "GUARDED");
                return false;
            } catch (const ConnectionError& error) {
                return error.needsPassword;
            }
        }));
    }

private:
    bool guarded_ = false;
};

// One test, since the login and the server's password rule are the whole server's.
TEST_F(SignIn, AsksForAPasswordWhereTheServerWantsOneAndAgainAfterAFailure) {
    addGuardedLogin();
    {
        Workstation station(plant.conninfo());
        const std::string size = station.windowSize();
        station.type("guarded{Return}guess{Return}");
        station.awaitWindow("Wrong Password");
        station.type("{Return}");
        station.awaitWindow("Sign in to KORVA");
        EXPECT_EQ(station.windowSize(), size) << "The window grew when the password was asked for";
        station.type("It's 100%{Return}");
        station.awaitWindow("KORVA");
        station.type("{ctrl+q}");
        EXPECT_EQ(station.awaitExit(), 0);
    }
    // A password kept from the failed try would sign in at the second Enter, and the menu would not hear the Escape.
    db.run("alter function DBA.SchemaVersion() rename to RightVersion");
    db.run("create function DBA.SchemaVersion() returns integer language sql return 999");
    Workstation station(plant.conninfo());
    station.type("guarded{Return}It's 100%{Return}");
    station.awaitWindow("Wrong Database");
    db.run("drop function DBA.SchemaVersion()");
    db.run("alter function DBA.RightVersion() rename to SchemaVersion");
    station.type("{Return}{Return}{Escape}");
    EXPECT_EQ(station.awaitExit(), 0);
}

TEST_F(SignIn, SaysOnceThatTheServerIsUnreachableOrTheDatabaseOfAnotherVersion) {
    db.run("create or replace function DBA.SchemaVersion() returns integer language sql return 999");
    for (const auto& [conninfo, caption] : {std::pair<std::string, std::string>{"host=/nowhere", "No Connection"},
                                            {plant.conninfo(), "Wrong Database"}}) {
        Workstation station(conninfo);
        station.type("clerk{Return}");
        station.awaitWindow(caption);
        station.type("{Return}{Escape}");
        EXPECT_EQ(station.awaitExit(), 0) << caption;
    }
}

// A database made at version 3 may lack the approval rows' mark of whose turn it is, which the workbench pages by.
TEST_F(SignIn, RefusesADatabaseMadeBeforeTheApprovalRowsSaidWhoseTurnItIs) {
    db.run("create or replace function DBA.SchemaVersion() returns integer language sql return 3");
    Workstation station(plant.conninfo());
    station.type("clerk{Return}");
    station.awaitWindow("Wrong Database");
    station.type("{Return}{Escape}");
    EXPECT_EQ(station.awaitExit(), 0);
}

// The menu says it under the caption that a window at work gives it, and the program goes on.
TEST_F(SignIn, SaysUnderOneCaptionThatTheServerIsGoneWhenTheMenuOpensAWindow) {
    Workstation station(plant.conninfo());
    station.type("clerk{Return}");
    station.awaitWindow("KORVA");
    // Only this plant's database stops taking connections: the logins are the whole server's.
    Connection server(plant.conninfo() + " dbname=postgres", "korva");
    server.run("select set_config('korva.plant', ?, false)", sql.text("select current_database()"));
    const auto allowConnections = [&](bool allowed) {
        server.run("select set_config('korva.allowed', ?, false)", allowed ? "true" : "false");
        server.run("do $$ begin execute format('alter database %I allow_connections %s', "
                   "current_setting('korva.plant'), current_setting('korva.allowed')); end $$");
    };
    allowConnections(false);
    station.type("{alt+d}i");
    station.awaitWindow("File Error");
    station.type("{Return}");
    station.awaitWindow("KORVA");
    station.type("{ctrl+q}");
    EXPECT_EQ(station.awaitExit(), 0);
    allowConnections(true);
}

} // namespace
} // namespace korva::test
