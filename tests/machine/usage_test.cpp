/*
 * Walks through machine usage from the clerk's side: documents are entered, approved, voided,
 * deleted and renumbered in the browse and its form, and the results are read back from the screen
 * and by SQL. Helpers inherited from ShopFloor set the scene, and those declared here read the
 * current row, count hour documents and press approvals. Most checks lean on what the step before
 * left behind: which row is highlighted, whether the form is open, and who holds a key. The order
 * of the calls within a test therefore matters.
 */
#include "shop_floor.h"

namespace korva::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class Usage : public ShopFloor {
protected:
    // Reads the row that is highlighted now, so the answer changes with the highlight. A test that
    // makes a second document must copy the first number beforehand.
    std::string number() { return user.cell("LIST", "No"); }
    // Counts the hour documents of the order, not hours worked: 1 after an approval that made one,
    // 0 once it is withdrawn.
    int hoursOf(const std::string& order) {
        return sql.integer("select count(*) from MF_HATransHdr where OrderNo = ?", order);
    }
    /// On the open form.
    void pressOwnRow() {
        // The same press approves a document that is open and withdraws an approval already given,
        // so the tests use it both ways.
        user.highlight("LIST:2", "Approver ID", "FOREMAN");
        user.press("APPROVE");
    }
    // Writes the manager's approval straight into the table, past the form. The table name is
    // spliced in as Sql text, so "MF_HATransHdr" leads to MF_HATransHdrApproval, while the number
    // and the mark stay bound values.
    void approveMade(const char* table, const Value& number, int approved) {
        db.run("update ?Approval a set Approved = ? from ? h "
               "where (h.SiteID, h.Sys) = (a.SiteID, a.Sys) and h.TrNo = ? and ApproverID = 'MANAGER'",
               Sql(table), approved, Sql(table), number);
    }
};

TEST_F(Usage, SortedByShiftItFollowsTheNamesOfTheShifts) {
    // Sorting by number first makes the click on Shift the first one on that heading, hence
    // ascending each time; a second click in a row would reverse it. Blank names are dropped so
    // that front and back are real shifts.
    const auto shifts = [&] {
        user.clickHeading("LIST", "No");
        user.clickHeading("LIST", "Shift");
        std::vector<std::string> named = user.cells("LIST", "Shift");
        std::erase(named, "");
        return named;
    };
    const std::vector<std::string> named = shifts();
    ASSERT_NE(named.front(), named.back()) << "the plant works more than one shift";
    EXPECT_TRUE(std::ranges::is_sorted(named));

    // The last name now begins with an A. It can only move to the front if the list sorts by the
    // description and not by the code of the shift.
    db.run("update MF_Time set Description = 'After dark' where Description = ?", named.back());
    EXPECT_EQ(shifts().front(), "After dark");
}

TEST_F(Usage, LinesWaitForACompleteKeyWhichTheyThenFix) {
    user.press("INSERT");
    user.choose("LOC:TRTYPE", "Printing");
    EXPECT_EQ(user.text("LOC:LABORDESC"), "Machine operator");
    // A machine of another work centre does not stay in the field, and the lookup offers the two
    // printing machines alone.
    user.type("MCH:MCID", "BAG1");
    EXPECT_EQ(user.text("MCH:MCID"), "");
    user.press("CALLLOOKUP");
    EXPECT_THAT(user.cells("LIST", "Machine ID"), ElementsAre("PRN1", "PRN2"));
    user.pick("Machine ID", "PRN1");
    user.type("MCH:SHIFT", "BREAK");
    EXPECT_EQ(user.focus(), "MCH:SHIFT");
    EXPECT_FALSE(user.usable("INSERT"));
    EXPECT_FALSE(user.usable("OK"));

    // The crew follows the shift. The slash keeps the two names apart, so "Ana Ortiz/" also proves
    // that the second employee is blank on shift 2.
    user.type("MCH:SHIFT", "1");
    EXPECT_EQ(user.text("LOC:EMP3"), "Chen Wei");
    user.type("MCH:SHIFT", "2");
    EXPECT_EQ(user.text("LOC:EMP1") + "/" + user.text("LOC:EMP2"), "Ana Ortiz/");
    addLine("PO-BAGS", 10, 100);

    // With a line entered, the date is disabled outright, whereas the other parts of the key can
    // still be typed in but answer with a message and go back to their former value.
    EXPECT_FALSE(user.usable("MCH:TRDATE"));
    for (const auto& [field, code] : {std::pair{"MCH:MCID", "PRN2"}, {"MCH:SHIFT", "3"}, {"MCH:LABOR", "SENIOR"}}) {
        const std::string before = user.text(field);
        user.type(field, code);
        user.expect("It cannot be changed");
        EXPECT_EQ(user.text(field), before);
    }
    user.choose("LOC:TRTYPE", "Slitting");
    user.expect("It cannot be changed");
    user.press("OK");
    EXPECT_THAT(number(), StartsWith("MP"));
    EXPECT_TRUE(logged("Supervisor (FOREMAN) create transaction no " + number()));
}

TEST_F(Usage, AnotherWorkCentreStartsTheKeyAfresh) {
    startPrinting();
    user.choose("LOC:TRTYPE", "Bag making");
    EXPECT_EQ(user.text("MCH:MCID") + user.text("LOC:MCHDESC") + user.text("MCH:SHIFT"), "");
    EXPECT_FALSE(user.usable("OK"));

    // The key that it held before is still its own.
    user.choose("LOC:TRTYPE", "Printing");
    user.type("MCH:MCID", "PRN1");
    user.type("MCH:SHIFT", "1");
    EXPECT_TRUE(user.usable("OK"));
}

TEST_F(Usage, OnlyOneOfTwoUsersGetsAKey) {
    ScriptedUser& clerk = signIn("CLERK");
    clerk.open(TMACHINEUSED);
    // This document is not saved yet, so the clerk's refusal shows that a key is taken as soon as
    // it is complete, not at OK.
    startPrinting();
    startDocument(clerk, "Printing", "PRN1");
    clerk.expect("Machine Usage for Date = " + Date::today().shown() +
                 " and MachineID = PRN1 and ShiftID = 1 and LaborID = OPER already exists");
    EXPECT_EQ(clerk.text("MCH:SHIFT"), "");
    EXPECT_FALSE(clerk.usable("OK"));

    // Giving up the unsaved document frees its key; the clerk only has to type the shift again.
    discard();
    clerk.type("MCH:SHIFT", "1");
    EXPECT_TRUE(clerk.usable("OK"));
}

TEST_F(Usage, ALineNeedsAMasterShiftUnlessThePlantHasNoShifts) {
    startPrinting();
    // The labour code is accepted on its own. It is the first line that asks for a master shift of
    // this machine, shift and labour.
    user.type("MCH:LABOR", "SENIOR");
    user.press("INSERT");
    user.expect("MachineID = PRN1, ShiftID = 1 and LaborID = SENIOR not found.");
    EXPECT_FALSE(user.usable("OK"));
    discard();
    user.press("EXIT");

    configure("MF_UseShiftInMachineUsage", "0");
    configure("MF_TrType", "MP");
    user.open(TMACHINEUSED);
    // Two documents with the same date and machine would clash if the key were still checked
    // without a shift. Both are saved, and their lines of 100 add up to 200.
    for (int document = 0; document < 2; ++document) {
        user.press("INSERT");
        EXPECT_FALSE(user.shown("MCH:SHIFT"));
        // The default type brings its labour code only once it is accepted.
        EXPECT_EQ(user.text("MCH:LABOR"), "");
        user.choose("LOC:TRTYPE", "Printing");
        user.type("MCH:MCID", "PRN1");
        addLine("PO-BAGS", 10, 100);
        user.press("OK");
    }
    EXPECT_EQ(completed("PO-BAGS", 10), 200);
}

TEST_F(Usage, ApprovalMakesTheHoursAndWarnsOfAShortBackflush) {
    startPrinting();
    addLine("PO-SHORT", 10, 500);
    // The note has asterisks of its own, so withdrawing the approval must take out just the
    // appended marker and not cut at the first asterisk.
    user.type("MCH:FOOTERNOTE", "Rolls 3*400 *urgent*");
    user.press("OK");
    user.press("APPROVE");
    // This is a warning and not a refusal: the approval stands and the hours are made.
    user.expect("One or more item of materials have insufficient quantity for backflush");
    EXPECT_EQ(hoursOf("PO-SHORT"), 1);
    EXPECT_TRUE(logged("Supervisor (FOREMAN) approve transaction no " + number()));
    EXPECT_FALSE(user.usable("VOID"));

    // Saving the approved document once more must not append the marker a second time.
    user.press("CHANGE");
    user.press("OK");
    user.press("CHANGE");
    EXPECT_EQ(user.text("MCH:FOOTERNOTE"), "Rolls 3*400 *urgent* *BACKFLUSH ISSUE MATERIAL NOT COMPLETED");
    EXPECT_FALSE(user.usable("INSERT"));
    pressOwnRow();
    EXPECT_EQ(user.text("MCH:FOOTERNOTE"), "Rolls 3*400 *urgent*");
    EXPECT_EQ(hoursOf("PO-SHORT"), 0);
    EXPECT_TRUE(user.usable("INSERT"));
}

TEST_F(Usage, AFullFooterNoteDoesNotHideAShortBackflush) {
    // The marker is 40 characters long with its leading space and would bring this note to 530.
    // The note is kept whole and the user is still warned.
    const std::string note(490, 'x');
    startPrinting();
    addLine("PO-SHORT", 10, 500);
    user.type("MCH:FOOTERNOTE", note);
    user.press("OK");
    user.press("APPROVE");
    user.expect("One or more item of materials have insufficient quantity for backflush");
    EXPECT_EQ(sql.value("select FooterNote from MF_MCHTransHdr where TrNo = ?", number()).text(), note);
}

TEST_F(Usage, CanBeApprovedAtOnceButNotWithoutLines) {
    startPrinting();
    user.press("LOC:IMMEDIATEAPPROVE");
    user.press("OK");
    user.expect("Transaction detail is empty.");
    EXPECT_EQ(user.cell("LIST", "A"), "");

    // Shift 2 gives this document a key of its own, since startPrinting used shift 1 on the same
    // machine.
    startDocument(user, "Printing", "PRN1", "2");
    user.press("LOC:IMMEDIATEAPPROVE");
    addLine("PO-BAGS", 10, 100);
    user.press("OK");
    EXPECT_EQ(user.cell("LIST", "A"), "1");
    EXPECT_EQ(hoursOf("PO-BAGS"), 1);
}

TEST_F(Usage, ANumberTypedByHandIsKeptAndNeededForApproval) {
    // The type now leaves the number to the user and asks for two approvals instead of one.
    db.run("update MF_TrType set ManualNo = 1, ApprovalSetID = 'SEQ' where TrType = 'MP'");
    startPrinting();
    // A document may be saved without its number; the approval is what insists on it.
    user.type("MCH:TRNO", "");
    addLine("PO-SHORT", 10, 10);
    user.press("OK");
    user.press("CHANGE");
    pressOwnRow();
    user.expect("malformed transaction number");
    user.type("MCH:TRNO", "BOOK-7");
    user.press("OK");
    // Both inventory documents exist before any approval and take over the number typed later.
    EXPECT_EQ(sql.integer("select count(*) from INTransHdr where TrManualRef = 'BOOK-7'"), 2);

    // The first of two approvals locks the document, but makes no hours yet.
    user.press("APPROVE");
    EXPECT_EQ(hoursOf("PO-SHORT"), 0);
    user.press("DELETE");
    user.expect("It cannot be deleted.");
}

TEST_F(Usage, AnApprovalThatOthersRestOnStays) {
    print("PO-SHORT", 10);
    user.press("APPROVE");
    user.press("CHANGE");
    // The usage line keeps the number of the hour document made from it, which leads the following
    // steps to the right one.
    const Value hours = lineOf("PO-SHORT", "trnoHrAC");
    approveMade("MF_HATransHdr", hours, 1);
    pressOwnRow();
    user.expect("Several Related Transaction(s) have been approved");

    // The obstacles pile up: the hours stay approved while they are posted, and then the period is
    // closed as well. Each new message shows that the later obstacle is reported ahead of the
    // earlier ones.
    db.run("select MF_HAPosting(SiteID, Sys, 'DAILY') from MF_HATransHdr where TrNo = ?", hours);
    pressOwnRow();
    user.expect("of this transaction have been posted.");

    db.run("update MF_MCHTransDtl set Start_MCH_DATE = (select EndDate from QZPeriod where PeriodID = 1) "
           "where OrderNo = 'PO-SHORT'");
    pressOwnRow();
    user.expect("Inventory period of one or more details has been closed.");
    EXPECT_EQ(hoursOf("PO-SHORT"), 1);
}

TEST_F(Usage, IsTakenBackLastOperationFirst) {
    // Stock is noted before anything is made, so that taking both documents back can be checked
    // against it exactly.
    const Decimal film = onHand("FILM");
    const Decimal pouches = onHand("POUCH");
    print("PO-POUCH", 400);
    const std::string printing = number();
    makeBags("PO-POUCH", 400);
    const std::string bagMaking = number();

    user.highlight("LIST", "No", printing);
    user.press("VOID");
    user.expect("Cannot void transaction.|Machine usage for next operation has been create.");
    user.press("DELETE");
    user.expect("It cannot be deleted.|Machine usage for next operation has been create.");
    // The form refuses as the browse does, but its message has an empty line in between, hence the
    // doubled bar.
    user.press("CHANGE");
    user.press("DELETE");
    user.expect("It cannot be deleted.||Machine usage for next operation has been create.");
    user.press("CANCEL");

    user.highlight("LIST", "No", bagMaking);
    user.press("VOID");
    // Voiding keeps the row and marks it, and a voided bag making no longer holds the printing
    // before it, which can then be deleted.
    user.answer("Are you sure you want to void", true);
    EXPECT_EQ(user.cell("LIST", "V"), "1");
    EXPECT_TRUE(logged("Supervisor (FOREMAN) void transaction no " + bagMaking));
    EXPECT_EQ(onHand("POUCH"), pouches);

    user.highlight("LIST", "No", printing);
    user.press("DELETE");
    user.answer("Are you sure you want to delete", true);
    EXPECT_EQ(onHand("FILM"), film);
    EXPECT_EQ(completed("PO-POUCH", 10), 0);
}

TEST_F(Usage, AnInspectedReceiptHoldsItsLineAndItsDocument) {
    user.highlight("LIST", "No", sql.text("select TrNo from MF_MCHTransHdr where McID = 'BAG2' and Shift = '3'"));
    user.press("CHANGE");
    addLine("PO-SACKS", 20, 50);
    user.press("OK");
    user.press("DELETE");
    user.expect("Inspection Receive FG/Product has been Created.");

    user.press("CHANGE");
    // Inside the form LIST holds the lines of the document, so "1" is a line number here. The line
    // added above is free to go, while the inspected one holds both itself and the document.
    user.highlight("LIST", "No", "1");
    user.press("DELETE");
    user.expect("Inspection Receive FG/Product has been Created.");
    user.highlight("LIST", "No", "2");
    user.press("DELETE");
    user.answer("Are you sure you want to delete", true);
    EXPECT_EQ(completed("PO-SACKS", 20), 600);
}

TEST_F(Usage, ANewNumberReachesTheDocumentsMadeFromIt) {
    print("PO-SHORT", 10);
    EXPECT_FALSE(user.shown("CHANGETRNO"));
    ScriptedUser& manager = signIn("MANAGER");
    manager.open(TMACHINEUSED);
    manager.highlight("LIST", "No", number());
    manager.press("CHANGETRNO");
    // The document's own present number counts as taken too.
    manager.type("LOC:NEWTRNO", number());
    manager.press("OKBUTTON");
    manager.expect("Transaction No have been exists");
    manager.type("LOC:NEWTRNO", "NIGHT-1");
    manager.press("OKBUTTON");

    EXPECT_EQ(manager.cell("LIST", "No"), "NIGHT-1");
    EXPECT_EQ(sql.integer("select count(*) from INTransHdr where TrManualRef = 'NIGHT-1'"), 2);
}

TEST_F(Usage, AClosedOrderOrPeriodKeepsItsDocuments) {
    user.highlight("LIST", "No",
                   sql.text("select TrNo from MF_MCHTransHdr join MF_MCHTransDtl using (SiteID, Sys) "
                            "where OrderNo = 'PO-CLOSED'"));
    user.press("DELETE");
    user.expect("There are detail(s) that use closed Production Order");
    user.press("CHANGE");
    pressOwnRow();
    user.expect("Please reopen it first !");
    user.press("CANCEL");

    print("PO-BAGS", 10);
    const std::string open = number();
    db.run("update QZPeriod set Status = 1 where PeriodID = 2");
    // The period was closed behind the open browse, so the highlight leaves the row and returns
    // before the buttons are read.
    user.key(Input::Action::First);
    user.highlight("LIST", "No", open);
    for (const char* button : {"INSERT", "DELETE", "APPROVE", "VOID"})
        EXPECT_FALSE(user.usable(button)) << button;
}

} // namespace
} // namespace korva::test
