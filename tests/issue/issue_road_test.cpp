/*
 * Follows issues through the browse, from entry over approval, printing and posting to the ledger,
 * and back again by unposting, unapproving, voiding or deleting. Several users work on the same
 * document in separate sessions, so the tests also show when an open browse learns of a change
 * made elsewhere. Results are checked both on the screen and in stock, journal and header tables.
 * The order of the steps matters: approvals go in sequence and are taken back in reverse, and
 * posting needs the full approval.
 */
#include "issue_clerk.h"
#include "platform/beldu/beldu.h"

namespace korva::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

using IssueRoad = IssueWindows;

TEST_F(IssueRoad, GoesFromEntryToTheLedgerAndBack) {
    // The stock is read before anything is entered, because the test later compares differences
    // and not absolute quantities.
    const Decimal film = stock("FILM");
    const Decimal ink = stock("INK");
    ScriptedUser& clerk = browsing("CLERK");
    startIssue(clerk, "IM", "PO-MIX");
    clerk.type("INT4:STRING1", "Night run");
    addLine(clerk, "FILM", "100");
    // INK is entered in grams but kept in kilograms: 1500 must appear as 1.5000 in the inventory
    // quantity.
    addLine(clerk, "INK", "1500");

    startLine(clerk, "GLUE");
    // Insert inside the line form adds a lot. No quantity is typed on the line itself; its 4.0000
    // comes from the lot.
    clerk.press("INSERT");
    clerk.type("INTL:LOTID", "G-SOON");
    clerk.type("INTL:QT", "4");
    clerk.press("OK");
    completeLine(clerk);

    startLine(clerk, "FOAM");
    // FOAM is counted by volume: 2 × 1 × 0.25 is 0.5 M3 for a piece, and 6 pieces make 3 M3.
    clerk.type("INT2:LENGTH_", "2");
    clerk.type("INT2:WIDTH_", "1");
    clerk.type("INT2:HEIGHT", "0.25");
    clerk.type("INT2:QTYUSED", "6");
    completeLine(clerk);

    clerk.press("INSERT:2");
    clerk.write("QZAR:REMARKS", "Rolls from the top shelf");
    clerk.press("OK");
    EXPECT_THAT(clerk.cells("LIST", "Inv Qty"), ElementsAre("100.0000", "1.5000", "4.0000", "3.0000"));
    clerk.press("OK");

    const std::string number = clerk.cell("LIST", "No");
    EXPECT_THAT(number, MatchesRegex("IM[0-9]{10}"));
    EXPECT_EQ(clerk.cell("LIST", "Total Cost"), "402.0000");
    EXPECT_EQ(header(number, "String1").text(), "Night run");
    // Saving alone moves the stock; nobody has approved yet.
    EXPECT_EQ(film - stock("FILM"), 100);
    EXPECT_EQ(ink - stock("INK"), 1.5_d);
    // The order's actual consumption stays in the unit of the plan, 1500 G, while the stock fell
    // by 1.5.
    EXPECT_EQ(sql.decimal("select Qty_act from MF_OrderDtlMat join MF_OrderDtl using (Sys2) join MF_OrderHdr o "
                          "using (SiteID, Sys) where o.TrNo = 'PO-MIX' and MF_OrderDtlMat.ItemID = 'INK'"),
              1500);

    ScriptedUser& manager = browsing("MANAGER", number);
    // The manager comes second in the sequence, so the first attempt is refused until the foreman
    // has approved.
    manager.press("APPROVE");
    manager.expect("Another user must approve first.");
    ScriptedUser& foreman = browsing("FOREMAN", number);
    foreman.press("APPROVE");
    EXPECT_FALSE(foreman.usable("APPROVE"));
    // The manager's browse was opened before the foreman approved. With one approval of two, the
    // issue can neither be posted nor voided, and there is nothing to unpost.
    manager.highlight("LIST", "No", number);
    EXPECT_FALSE(manager.usable("POST"));
    EXPECT_FALSE(manager.shown("UNPOST"));
    EXPECT_FALSE(manager.usable("VOID"));
    manager.press("APPROVE");
    EXPECT_EQ(manager.cell("LIST", "A"), "1");

    manager.press("PRINT");
    // The printout must carry the number, the pieces with their measures, and the volume worked
    // out from them.
    EXPECT_THAT(manager.closePreview(true).sections.at(0),
                AllOf(HasSubstr(number), HasSubstr("6 of 2 × 1 × 0.25"), HasSubstr(">3.0000</td><td>M3")));
    EXPECT_TRUE(manager.usable("REPRINT"));

    // The query runs anew at each use. Posted, the debits equal the total cost of 402; after
    // unposting no journal rows are left, and a sum over no rows is null.
    const Sql journal("select sum(Debit) from GLTRHDR join GLTRDTL using (JournalID) where TrNo = ?", number);
    manager.press("POST");
    manager.choose("BATCH", "Da");
    manager.press("OK");
    EXPECT_EQ(manager.cell("LIST", "P"), "1");
    EXPECT_EQ(sql.decimal(journal), 402);
    manager.press("UNPOST");
    EXPECT_TRUE(sql.value(journal).null());

    foreman.press("CHANGE");
    foreman.highlight("LIST:2", "Approver ID", "FOREMAN");
    // The same button now unapproves, and the sequence runs backwards: the foreman has to wait
    // until the manager has taken his approval back.
    foreman.press("APPROVE");
    foreman.expect("Another user must unapprove first.");
    manager.press("CHANGE");
    EXPECT_FALSE(manager.usable("INSERT"));
    manager.highlight("LIST:2", "Approver ID", "MANAGER");
    manager.press("APPROVE");
    foreman.press("APPROVE");
    EXPECT_EQ(header(number, "Approved").integer(), 0);
    // With both approvals gone the document is open again, which shows in Insert, off for the
    // manager a moment ago.
    EXPECT_TRUE(foreman.usable("INSERT"));
}

TEST_F(IssueRoad, IsRenumberedAndVoided) {
    const Decimal before = stock("FILM");
    const std::string number = enterIssue();
    EXPECT_FALSE(browsing("CLERK", number).shown("CHANGETRNO"));

    ScriptedUser& manager = browsing("MANAGER", number);
    manager.press("CHANGETRNO");
    manager.write("LOC:NEWTRNO", "BY-HAND");
    manager.press("OKBUTTON");
    EXPECT_EQ(manager.cell("LIST", "No"), "BY-HAND");

    manager.press("VOID");
    // The first answer is no, and the stock must still be down by the 10 KG of the issue. Only the
    // second answer, yes, brings it back.
    manager.answer("Are you sure you want to void", false);
    EXPECT_EQ(stock("FILM"), before - 10);
    manager.press("VOID");
    manager.answer("Are you sure you want to void", true);
    EXPECT_EQ(stock("FILM"), before);
    EXPECT_EQ(manager.cell("LIST", "V"), "1");
    for (const char* button : {"VOID", "PRINT", "PREVIEW", "PRINT2", "CHANGETRNO", "APPROVE", "POST"})
        EXPECT_FALSE(manager.usable(button)) << button;
}

TEST_F(IssueRoad, TakesAwayARightThatTheServerRefusedAtTheNextEvent) {
    const std::string number = enterIssue();
    ScriptedUser& clerk = browsing("CLERK", number);
    EXPECT_TRUE(clerk.shown("VOID"));
    // A supervisor takes the right away while the browse is open, which has not read it again yet.
    db.run("update SEC set Mask = Mask & ~(1 << 8) where LoginID = 'CLERK' and AccessKey = 'TMaterialIssue'");
    // The button is still shown because the browse has not noticed the loss. The server has the
    // last word: it refuses, the button disappears, and the issue is not voided.
    clerk.press("VOID");
    clerk.answer("Are you sure you want to void", true);
    clerk.expect("You may not void material issues");
    EXPECT_FALSE(clerk.shown("VOID"));
    EXPECT_EQ(sql.integer("select Void_ from INTransHdr where TrNo = ?", number), 0);
}

TEST_F(IssueRoad, LeavesNothingBehindWhenCancelledOrDeleted) {
    // Headers, lines, approvers and the stock total are joined into one text, so a single
    // comparison finds a leftover in any of them.
    const Sql everything =
        "select concat_ws(' ', (select count(*) from INTransHdr), (select count(*) from INTransDtl), "
        "(select count(*) from INTransHdrApproval), (select sum(EndQty) from INITEMBALANCE))";
    const std::string before = sql.text(everything);
    ScriptedUser& clerk = browsing("CLERK");
    startIssue(clerk);
    addLine(clerk, "FILM", "10");
    // The line was already completed when the form is cancelled, so both it and its effect on
    // stock have to be undone.
    clerk.press("CANCEL");
    clerk.answer("Discard", true);
    EXPECT_EQ(sql.text(everything), before);

    // The issue is saved by enterIssue before the browse opens on it. Deleting must restore the
    // same picture as cancelling did.
    ScriptedUser& other = browsing("CLERK", enterIssue());
    other.press("DELETE");
    other.answer("delete", true);
    EXPECT_EQ(sql.text(everything), before);
}

TEST_F(IssueRoad, SortByFollowsAClickOnAHeading) {
    ScriptedUser& clerk = browsing("ADMIN");
    // Reads the sort column from the list itself, so it can be compared with what the drop-down
    // claims.
    const auto sortedBy = [&] {
        const ListView& list = *clerk.control("LIST").list;
        return list.columns[list.sortColumn].title;
    };
    EXPECT_EQ(clerk.text("SORTLIST"), "Date");
    clerk.clickHeading("LIST", "No");
    EXPECT_EQ(clerk.text("SORTLIST"), "No");
    // It is none of the choices, and the choice must not go on saying No, nor the button sort by it again.
    clerk.clickHeading("LIST", "Qty Control Total");
    EXPECT_EQ(clerk.text("SORTLIST"), "");
    // Sorting again with an empty choice must leave the clicked column in force.
    clerk.press("SORTBUTTON");
    EXPECT_EQ(sortedBy(), "Qty Control Total");
    clerk.choose("SORTLIST", "Manual Ref");
    clerk.press("SORTBUTTON");
    EXPECT_EQ(sortedBy(), "Manual Ref.");
    // The choice is called Manual Ref and the heading Manual Ref. with a dot, so the two are
    // matched by more than their text.
    EXPECT_EQ(clerk.text("SORTLIST"), "Manual Ref");
}

TEST_F(IssueRoad, OffersAViewerNothing) {
    ScriptedUser& viewer = browsing("VIEWER", enterIssue());
    // These three buttons are merely off, while the controls in the next loop are not shown at
    // all.
    for (const char* button : {"INSERT", "CHANGE", "DELETE"})
        EXPECT_FALSE(viewer.usable(button)) << button;
    for (const char* control : {"APPROVE", "POST", "PRINT", "PRINT2", "PREVIEW", "VOID", "CHANGETRNO", "SORTLIST"})
        EXPECT_FALSE(viewer.shown(control)) << control;
    // The cost column is still part of the list but has no width, which hides the amounts.
    EXPECT_EQ(viewer.columnWidth("LIST", "Total Cost"), 0);
    // The keys must not open what the buttons refuse: one open window means that no form came up.
    viewer.key(Input::Action::Enter);
    viewer.key(Input::Action::Insert);
    EXPECT_EQ(viewer.openWindows(), 1);

    const int headers = sql.integer("select count(*) from INTransHdr");
    EXPECT_THAT(proceduresInUse(), testing::Contains("TMaterialIssue"));
    const int windows = openWindowCount();
    viewer.press("EXIT");
    EXPECT_EQ(openWindowCount(), windows - 1);
    // The form is also called directly, past the browse, and has to refuse by itself. The number
    // of headers proves that no document was begun.
    viewer.open([] { FMATERIALISSUE(0); }, Request::Insert);
    viewer.expect("restricted");
    EXPECT_EQ(sql.integer("select count(*) from INTransHdr"), headers);
}

TEST_F(IssueRoad, StopsAtAClosedPeriodAMissingErrorAccountAndAPostedJournal) {
    // One approval is enough for this type, so the clerk can approve and post alone.
    const std::string number = enterIssue("IMQ");
    ScriptedUser& clerk = browsing("CLERK", number);
    clerk.press("APPROVE");
    clerk.press("DELETE");
    clerk.expect("It cannot be deleted.");

    // The account is kept because posting is first tried without it and must then succeed with it
    // restored.
    const Value account = sql.value("select ErrorCOAID from QZENTITY where EntityID = 'PACK'");
    db.run("update QZENTITY set ErrorCOAID = null");
    clerk.press("POST");
    clerk.expect("System Error Account");
    db.run("update QZENTITY set ErrorCOAID = ?", account);
    clerk.press("POST");
    clerk.choose("BATCH", "Da");
    clerk.press("OK");

    // Marks the journal as posted in the ledger, after which the issue can no longer be unposted.
    db.run("update GLTRHDR set Posted = 1 where TrNo = ?", number);
    clerk.press("UNPOST");
    EXPECT_EQ(clerk.expect("journal in G/L has been posted.").caption, "Unposting MF Material Issue");

    db.run("update QZPeriod set Status = 1 where PeriodID = 2");
    // The period was closed while the browse was open. Insert opens no form, and afterwards the
    // buttons that would change the period are off.
    clerk.press("INSERT");
    EXPECT_EQ(clerk.openWindows(), 1);
    for (const char* button : {"INSERT", "DELETE", "UNPOST"})
        EXPECT_FALSE(clerk.usable(button)) << button;
}

TEST_F(IssueRoad, ListsOnlyTheUsersTypesAndRanges) {
    const std::string number = enterIssue("IMG");
    db.run("delete from QZTrTypeUsers where (TrType, LoginID) = ('IMG', 'FOREMAN')");
    db.run("update QZUsers set Period1 = 3 where LoginID = 'VIEWER'");
    // The manager's list proves that the issue exists. The foreman misses it for want of the type,
    // the viewer because his range now starts at period 3.
    EXPECT_THAT(browsing("MANAGER").cells("LIST", "No"), testing::Contains(number));
    EXPECT_THAT(browsing("FOREMAN").cells("LIST", "No"), testing::Not(testing::Contains(number)));
    EXPECT_THAT(browsing("VIEWER").cells("LIST", "No"), testing::IsEmpty());
}

} // namespace
} // namespace korva::test
