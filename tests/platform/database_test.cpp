/*
 * Tests the database layer against a live server: what table buffers write and remember, how
 * transactions and failures behave, and which words the user gets to read. The fixture adds two
 * machines through one connection and keeps a second one, which sees only committed work and also
 * plays the other user. Later tests add threads and signed-in users, to provoke a deadlock and to
 * lose a connection under open windows.
 */
#include "support/plant.h"

#include "platform/sql/plain_words.h"
#include "platform/ui/window_manager.h"

#include <future>

namespace korva::test {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class Database : public Plant {
protected:
    // Both machines start with a capacity of 8, which the deadlock test counts on.
    void SetUp() override {
        db.run("insert into MF_Machine (McID, Description, CapDay) values ('T1', 'First', 8), ('T2', 'Second', 8)");
    }

    // Asks through the second connection, so an uncommitted change on db does not show here.
    std::string described(const std::string& machine) {
        return other.run("select Description from MF_Machine where McID = ?", machine).first().text();
    }

    // Must stay declared before MFM: members are initialised in this order, and MFM refers into
    // the object that this one owns.
    const std::unique_ptr<Tables> tables = std::make_unique<Tables>(db);
    Table<record::MF_Machine>& MFM = tables->MFM;
    Connection other{plant.conninfo(), "korva"};
};

TEST_F(Database, UpdateKeepsWhatAnotherUserChangedMeanwhile) {
    ASSERT_TRUE(MFM.TryFetch("T1"));
    other.run("update MF_Machine set Description = 'Theirs' where McID = 'T1'");
    // The buffer still holds the old description. Update may write the changed capacity alone, or
    // it would overwrite the other user's text, and it brings that text into the buffer.
    MFM.CapDay = 16;
    MFM.Update();
    EXPECT_EQ(described("T1"), "Theirs");
    EXPECT_EQ(MFM.Description, "Theirs");
    EXPECT_EQ(MFM.Find("T1")->CapDay, 16);
}

TEST_F(Database, UpdateDoesNotReviveADeletedRow) {
    ASSERT_TRUE(MFM.TryFetch("T1"));
    other.run("delete from MF_Machine where McID = 'T1'");
    // Nothing has been changed in the buffer yet, and still the missing row is reported. The
    // second attempt, with a change to write, must neither pass silently nor insert the row anew.
    EXPECT_THAT([&] { MFM.Update(); }, ThrowsMessage<TableError>(HasSubstr("deleted by another user")));
    MFM.CapDay = 16;
    EXPECT_THAT([&] { MFM.Update(); }, ThrowsMessage<TableError>(HasSubstr("deleted by another user")));
    EXPECT_FALSE(MFM.Find("T1"));
}

TEST_F(Database, ABufferThatWasNeverFilledIsAFaultAndNotAStatement) {
    MFM.Clear();
    EXPECT_THAT([&] { MFM.Insert(); }, ThrowsMessage<std::logic_error>(HasSubstr("MF_Machine")));
    EXPECT_EQ(sql.integer("select count(*) from MF_Machine where McID like 'T%'"), 2);
}

TEST_F(Database, AWriteThatWasRolledBackIsWrittenAgain) {
    ASSERT_TRUE(MFM.TryFetch("T1"));
    MFM.Description = "Typed";
    const auto saveAndFail = [&] {
        // This write succeeds and is then undone by the division by zero. If the buffer took it as
        // saved, the later Update would find nothing to write and the typed text would be lost.
        MFM.Update();
        db.run("select 1 / 0");
    };
    EXPECT_THROW(db.atomically(saveAndFail), SqlError);
    EXPECT_EQ(described("T1"), "First");
    EXPECT_EQ(MFM.Description, "Typed");
    MFM.Update();
    EXPECT_EQ(described("T1"), "Typed");

    MFM.Clear();
    MFM.McID = "T3";
    {
        // The inner block ends well, but the outer transaction is left without a commit. The
        // inserted row is gone, and the buffer must not call itself stored.
        const Transaction abandoned(db);
        db.atomically([&] { MFM.Insert(); });
    }
    EXPECT_FALSE(MFM.Stored());
}

TEST_F(Database, StoresAndFindsHostileTextAsTyped) {
    // Quotes, backslashes, placeholders, multi-byte letters, leading blanks and the word NULL all
    // have to survive. Only trailing blanks are dropped on writing, and they are ignored in a
    // search.
    for (const char* text : {"O'Brien \"q\"", "'; drop table MF_Machine; --", R"(back\slash\')", "50% of _ ? $1",
                             "Größe 袋 😀", "  indented", "NULL"}) {
        ASSERT_TRUE(MFM.TryFetch("T1"));
        MFM.Description = std::string(text) + "   ";
        MFM.Update();
        EXPECT_EQ(described("T1"), text);
        EXPECT_TRUE(MFM.TryFetchWhere("Description = ?", std::string(text) + " ")) << text;
    }
    // The column holds 50 characters, not bytes: 49 letters and one three-byte character fit, and
    // the second is cut off whole.
    MFM.Description = std::string(49, 'x') + "袋袋";
    MFM.Update();
    EXPECT_EQ(described("T1"), std::string(49, 'x') + "袋");
}

TEST_F(Database, AFailedStatementSpoilsOnlyItself) {
    Transaction form(db);
    db.run("update MF_Machine set Description = 'Before' where McID = 'T1'");
    // PostgreSQL would normally refuse everything after an error until the transaction is rolled
    // back. Here the statements before and after the failed one both survive to the commit.
    EXPECT_THROW(db.run("insert into MF_Machine (McID) values ('T1')"), SqlError);
    db.run("update MF_Machine set Description = 'After' where McID = 'T2'");
    EXPECT_EQ(described("T1"), "First");
    form.commit();
    EXPECT_EQ(described("T1"), "Before");
    EXPECT_EQ(described("T2"), "After");
}

TEST_F(Database, ABrokenConstraintIsPutIntoPlainWords) {
    const char* cases[][2] = {
        {"insert into MF_Machine (McID) values ('T1')", "Such a record exists already."},
        {"update MF_LabelHdr set OrderNo = 'NONE'", "There is no such production order."},
        {"update MF_LabelHdr set QtyResult = -1", "A quantity cannot be negative."},
        {"update MF_LabelHdr set QtyResult = 1e15", "A quantity or amount would become too large."},
    };
    for (const auto& refused : cases)
        EXPECT_THAT([&] { db.run(refused[0]); }, testing::ThrowsMessage<SqlError>(testing::StrEq(refused[1])));
}

TEST_F(Database, AServerShortOfRoomSaysWhatToDoInsteadOfNamingItsFiles) {
    // A temporary file over its limit is the one shortage of room that a test server can be brought to for real.
    db.run("set work_mem = '64kB'");
    // Sorting 100,000 numbers in 64 kB of memory needs a temporary file, and one beyond this limit
    // is refused with state 53400.
    db.run("set temp_file_limit = '64kB'");
    try {
        db.run("select count(*) from (select g from generate_series(1, 100000) g order by g desc) s");
        FAIL() << "sorted without a temporary file";
    } catch (const SqlError& error) {
        EXPECT_EQ(error.state(), "53400");
        EXPECT_THAT(error.what(), testing::StartsWith("The database server is short of memory or room"));
    }
    // Both settings last as long as the session, so they are taken back before db is used further.
    db.run("reset temp_file_limit");
    db.run("reset work_mem");
    // A full disk and a failing one cannot be made here; they are not to reach the clerk as file names either.
    EXPECT_THAT(std::string(plainWordsFor("53100", "")), HasSubstr("disk is full"));
    EXPECT_THAT(std::string(plainWordsFor("53200", "")), HasSubstr("short of memory"));
    EXPECT_THAT(std::string(plainWordsFor("58030", "")), HasSubstr("could not read or write its disk"));
    EXPECT_EQ(plainWordsFor("58P01", ""), "");
}

TEST_F(Database, ALockWaitEndsWithAMessage) {
    // Keeps the row locked until the test ends, so the update through db can only wait and give
    // up. The fetch is not held up, because reading does not wait for a row lock.
    const Transaction holding(other);
    other.run("update MF_Machine set CapDay = 1 where McID = 'T1'");
    ASSERT_TRUE(MFM.TryFetch("T1"));
    MFM.CapDay = 2;
    // In the words of the server for a document another user holds, which Approve All gives such documents too.
    const std::string held = db.run("select DBA.HeldWords()").first().text();
    EXPECT_THAT([&] { MFM.Update(); }, ThrowsMessage<SqlError>(testing::StrEq(held)));
    EXPECT_EQ(MFM.CapDay, 2);
}

TEST_F(Database, TheLoserOfADeadlockIsRunAgain) {
    // Counts how often a first row has been locked. Each side waits until both hold one and then
    // reaches for the other's, which makes the deadlock certain. A repeated run finds the count at
    // 2 already and does not wait.
    std::atomic<int> holdingOne = 0;
    const auto raiseBoth = [&](Connection& connection, const char* first, const char* second) {
        connection.atomically([&] {
            connection.run("update MF_Machine set CapDay = CapDay + 1 where McID = ?", first);
            for (++holdingOne; holdingOne < 2;)
                std::this_thread::yield();
            connection.run("update MF_Machine set CapDay = CapDay + 1 where McID = ?", second);
        });
    };
    auto theirs = std::async(std::launch::async, [&] { raiseBoth(other, "T2", "T1"); });
    raiseBoth(db, "T1", "T2");
    theirs.get();
    // A third count proves that one block ran twice. The capacity of 8 + 1 + 1 = 10 proves that
    // its first run left nothing behind.
    EXPECT_GT(holdingOne, 2);
    EXPECT_EQ(sql.integer("select count(*) from MF_Machine where McID in ('T1', 'T2') and CapDay = 10"), 2);
}

/// A window that opens another of its kind, and sends a statement that works or one that does not.
class Nested : public WindowManager {
public:
    explicit Nested(Context& ctx) : WindowManager(ctx, "Nested", "Nested") {
        layout(button("DEEPER", "Deeper").onAccepted([] { runWindow<Nested>(); }),
               button("ASK", "Ask").onAccepted([this] { sql.integer("select 1"); }),
               button("FAIL", "Fail").onAccepted([this] {
                   // Throws, so close() is not reached; the number of open windows later shows
                   // that the action ended here.
                   sql.integer("select 1 / 0");
                   close();
               }));
    }
};

TEST_F(Database, AServerOutOfReachIsExplainedLineByLine) {
    try {
        // A host that begins with a slash is a socket directory to libpq, so this fails at once
        // and without a network.
        const Connection nowhere("host=/nowhere dbname=korva", "CLERK");
        FAIL() << "connected to nowhere";
    } catch (const ConnectionError& error) {
        // As libpq words it, but each line of it starts a line of the message, without an indent.
        const std::string text = error.what();
        EXPECT_THAT(text, HasSubstr("failed: No such file or directory|Is the server running"));
        EXPECT_EQ(text.find_first_of("\t\n"), std::string::npos) << text;
    }
}

TEST_F(Database, ARefusalEndsTheActionAndALostConnectionTheThreadsWindows) {
    ScriptedUser& clerk = signIn("CLERK");
    ScriptedUser& foreman = signIn("FOREMAN");
    foreman.open([] { runWindow<Nested>(); });
    clerk.open([] { runWindow<Nested>(); });
    clerk.press("DEEPER");
    clerk.press("DEEPER");
    clerk.press("FAIL");
    EXPECT_EQ(clerk.expect("division by zero").caption, "File Error");
    // The first window and two deeper ones: an ordinary error closes none of them.
    EXPECT_EQ(clerk.openWindows(), 3);

    // Ends the clerk's session alone and waits up to 5 seconds for it to be gone, so the next
    // statement is sure to meet a lost connection.
    db.run("select pg_terminate_backend(pid, 5000) from pg_stat_activity "
           "where datname = current_database() and usename = 'CLERK'");
    clerk.press("ASK");
    clerk.expect("connection to the database has been lost");
    EXPECT_EQ(clerk.waiting(), ScriptedUser::Waiting::Nothing);
    EXPECT_EQ(clerk.openWindows(), 0);

    // The foreman has a connection and windows of his own, which live on.
    foreman.press("ASK");
    EXPECT_EQ(foreman.waiting(), ScriptedUser::Waiting::Window);
}

} // namespace
} // namespace korva::test
