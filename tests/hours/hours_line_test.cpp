/*
 * Enters, corrects and deletes lines of hours through the line form, as a clerk would, and checks
 * both what the form shows and what reaches MF_HATransDtl. The constructor starts a document for
 * the clerk, and the tests add lines to it from there. They cover how the finish follows from the
 * start, the minutes and the calendar, which operations, steps and activities are accepted, and
 * how a line behaves when the calendar fails or another user approves the document meanwhile.
 */
#include "hours_fixture.h"

namespace korva::test {
namespace {

constexpr const char* kNoWorkingTime = "Start date or Finish date not found in master calendar or not in working time";

class HoursLine : public Hours {
protected:
    // The member user is set by its own initialiser before this body runs, so it is ready here
    // although it is declared further down.
    HoursLine() { startDocument(user); }

    std::string storedLines(const Sql& columns) {
        // Reads the lines of PO-MIX whatever their document. concat_ws leaves out nulls, so a null
        // column vanishes from the text, and with no lines at all the result is compared as an
        // empty string.
        return sql.text("select string_agg(concat_ws(' ', ?), ', ' order by LineNo) from MF_HATransDtl "
                        "where OrderNo = 'PO-MIX'",
                        columns);
    }

    ScriptedUser& user = browseAs("CLERK");
};

TEST_F(HoursLine, TheFinishSkipsTheBreakOfTheOperationsWorkCentre) {
    startPacking(user, "11:00");
    EXPECT_EQ(user.text("LOC:MACHINEDESC"), "Packing table");
    user.type("LOC:SETUP", "30");
    EXPECT_EQ(user.text("HAD:FINISH_HA_TIME"), "11:30");
    user.type("LOC:PROD", "60");
    user.type("LOC:WAITTIME", "15.5");
    // 30 + 60 + 15.5 minutes from 11:00 would end at 12:45:30; the break adds an hour, and the
    // form shows 13:45 without the seconds that the stored line keeps.
    EXPECT_EQ(user.text("HAD:FINISH_HA_TIME"), "13:45");

    const Date tomorrow = Date::today() + 1;
    user.type("HAD:START_HA_DATE", tomorrow.shown());
    // Typing a new start date does not move the finish date at once; the stored line has tomorrow,
    // so OK works it out again.
    EXPECT_EQ(user.text("HAD:FINISH_HA_DATE"), Date::today().shown());
    user.press("OK");
    EXPECT_EQ(storedLines("LineType, OperNo, Seq, McID, Finish_HA_DATE, Finish_HA_TIME, Cost, Changed_by"),
              "1 20 1 PAK1 " + tomorrow.iso() + " 13:45:30 31.6500 CLERK");

    user.press("CHANGE");
    // Type, operation, step and machine are fixed once the line is stored, while its minutes can
    // still be corrected: without the wait the finish falls back to 13:30.
    for (const char* fixed : {"LOC:TYPE", "HAD:OPERNO", "HAD:SEQ", "LOOKUP:MACHINE"})
        EXPECT_FALSE(user.usable(fixed)) << fixed;
    user.type("LOC:WAITTIME", "0");
    user.press("OK");
    EXPECT_EQ(storedLines("SetupTime, ProdTime, WaitTime, Finish_HA_TIME"), "30.0000 60.0000 0.0000 13:30:00");

    user.press("DELETE");
    user.answer("delete", true);
    EXPECT_EQ(storedLines("LineNo"), "");
}

TEST_F(HoursLine, WorkThatTheCalendarCannotPlaceLosesItsMinutesExceptOnOk) {
    startPacking(user, "08:00");
    user.type("LOC:PROD", "60");
    // 12:30 lies in the break, so the 60 minutes are dropped and the finish equals the start.
    user.type("HAD:START_HA_TIME", "12:30");
    user.expect(kNoWorkingTime);
    EXPECT_EQ(user.text("LOC:PROD"), "0.00");
    EXPECT_EQ(user.text("HAD:FINISH_HA_TIME"), "12:30");

    user.type("HAD:START_HA_TIME", "08:00");
    user.type("LOC:PROD", "60");
    user.type("HAD:START_HA_DATE", "01-01-2001");
    // On OK the minutes stay although the calendar has no place for them: 60 are stored, with the
    // finish left at the start.
    user.press("OK");
    user.expect(kNoWorkingTime);
    EXPECT_EQ(storedLines("ProdTime, Finish_HA_DATE, Finish_HA_TIME"), "60.0000 2001-01-01 08:00:00");
}

TEST_F(HoursLine, AFailingCalendarEndsOnlyTheStep) {
    startPacking(user, "08:00");
    // Renaming the table makes the next calendar query fail. The form has to survive this with its
    // entries, because the second OK below stores the line without typing it again.
    db.run("alter table MF_Calendar rename to Mislaid");
    user.press("OK");
    EXPECT_EQ(user.expect("mf_calendar").caption, "File Error");
    EXPECT_EQ(storedLines("LineNo"), "");

    db.run("alter table Mislaid rename to MF_Calendar");
    user.press("OK");
    EXPECT_EQ(storedLines("LineNo"), "1");
}

TEST_F(HoursLine, OperationAndStepMustBeThoseOfTheDocumentsOrder) {
    // Operation 30 now exists, but on PO-PLAN only, so a check that ignored the order would accept
    // it.
    db.run(
        "insert into MF_OrderDtl (SiteID, Sys, OperNo) select SiteID, Sys, 30 from MF_OrderHdr where TrNo = 'PO-PLAN'");
    // Gives operation 10 a second step. Step 2 is therefore valid there and stops being valid when
    // the operation is changed to 20.
    db.run("insert into MF_OrderDtlMch (Sys2, OperNo, McID, Seq) "
           "select Sys2, OperNo, 'PRN2', 2 from Operation where OrderNo = 'PO-MIX' and OperNo = 10");
    user.press("INSERT");
    user.type("HAD:OPERNO", "30");
    user.press("OK");
    user.expect("Number of operation not completed");
    EXPECT_EQ(user.focus(), "HAD:OPERNO");

    user.key(Input::Action::Lookup);
    user.pick("Oper. No", "10");
    user.type("HAD:SEQ", "2");
    EXPECT_EQ(user.text("HAD:MCID"), "PRN2");

    user.type("HAD:OPERNO", "20");
    user.press("OK");
    user.expect("Machine ID not completed!");
    EXPECT_EQ(user.focus(), "HAD:SEQ");

    // A step that the operation lacks opens the choice of machines; selecting there fills both
    // step and machine.
    user.type("HAD:SEQ", "2");
    EXPECT_EQ(user.caption(), "Select Machine");
    user.press("SELECT");
    EXPECT_EQ(user.text("HAD:SEQ") + user.text("HAD:MCID"), "1PAK1");
}

TEST_F(HoursLine, AnActivityLineTakesOnlyActivitiesAndKeepsNoMachine) {
    startPacking(user, "08:00");
    user.choose("LOC:TYPE", "Activity");
    EXPECT_FALSE(user.shown("HAD:MCID"));
    // Neither code is accepted, and the focus stays on the field. The activity is still missing
    // afterwards, which is what OK complains about.
    for (const char* code : {"OPER", "NOWHERE"}) {
        user.type("HAD:ACTIVITYID", code);
        EXPECT_EQ(user.focus(), "HAD:ACTIVITYID");
    }
    user.press("OK");
    user.expect("Activity ID cannot be emptied.");

    user.press("LOOKUP:ACTIVITY");
    user.pick("Description", "Maintenance");
    EXPECT_EQ(user.text("LOC:ACTIVITYDESC"), "Maintenance");
    user.type("LOC:PROD", "30");
    user.press("OK");
    // The single space between 0 and MAINT shows that McID is null: an empty string would leave
    // two spaces.
    EXPECT_EQ(storedLines("LineType, Seq, McID, ActivityID, Cost"), "2 0 MAINT 18.0000");
}

TEST_F(HoursLine, AnApprovalThatComesWhileALineIsOpenLocksIt) {
    addPacking(user);
    user.press("OK");
    const std::string number = user.cell("LIST", "No");
    user.press("CHANGE");
    // The clerk's line has to be open and altered before the manager approves; opened later, it
    // would be locked from the start and OK could not be pressed.
    startPacking(user, "09:00");

    ScriptedUser& manager = browseAs("MANAGER");
    manager.highlight("LIST", "No", number);
    manager.press("APPROVE");

    user.press("OK");
    user.expect("Cannot insert/update approved transaction detail");
    user.press("CANCEL");
    user.answer("Discard", true);
    user.press("CHANGE");
    for (const char* locked : {"HAD:START_HA_DATE", "LOC:PROD", "HAD:REMARK", "OK"})
        EXPECT_FALSE(user.usable(locked)) << locked;
}

} // namespace
} // namespace korva::test
