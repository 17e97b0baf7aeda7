/*
 * Drives the issue's header form as signed-in users and checks what it accepts, refuses and
 * stores. A test prepares orders, rates or settings straight in the database, acts through a
 * ScriptedUser, and then compares the screen with the tables. Refusals show in three ways: a
 * message, a field that is emptied or falls back to its former value, or a control that cannot be
 * used. Several sessions can be open at once, even under one login, so a test can change a
 * document behind the back of a user who has it open.
 */
#include "issue_clerk.h"

namespace korva::test {
namespace {

using IssueForm = IssueWindows;

// What the field shows while it is typed in is what is saved: never more than its column holds, and no NUL, which would
// end the text there.
TEST_F(IssueForm, AFieldTakesNoMoreThanItsColumnHolds) {
    ScriptedUser& clerk = browsing("CLERK");
    startIssue(clerk);
    // Writes the text, sends the field its activation, and gives back what the field then shows,
    // so the cut is seen before the field is left.
    const auto typing = [&](const std::string& field, const std::string& text) {
        clerk.write(field, text);
        clerk.key(Input::Action::Activated);
        return clerk.text(field);
    };
    // The 24 R and the Ä stay and the S is dropped. The Ä takes two bytes in UTF-8 and must not be
    // cut in half.
    EXPECT_EQ(typing("INT4:TRMANUALREF", std::string(24, 'R') + "ÄS"), std::string(24, 'R') + "Ä");
    // The length is given because the literal alone would end at its NUL: 5 letters, the NUL and 4
    // more characters make 10.
    EXPECT_EQ(typing("INT4:TRMANUALREF", std::string("NIGHT\0 RUN", 10)), "NIGHT RUN");
    EXPECT_EQ(typing("INT4:HEADERNOTE", std::string(600, 'n')).size(), 500);
    // Leaving the field must not change the text again: the 500 characters shown during typing are
    // the ones that remain.
    clerk.key(Input::Action::Tab);
    EXPECT_EQ(clerk.text("INT4:HEADERNOTE"), std::string(500, 'n'));
}

TEST_F(IssueForm, TakesOnlyARunningOrderOfTheUsersOwn) {
    // PO-CLOSED is also the other entity's, so a closed order of the clerk's own entity is made for the purpose.
    db.run("update MF_OrderHdr set Status = 5 where TrNo = 'PO-POUCH'");
    ScriptedUser& clerk = browsing("CLERK");
    clerk.press("INSERT");
    // Each of these is refused in the same way: the field is emptied, and neither OK nor Insert
    // becomes usable. SV-REPAIR is in the list because the setting that admits it is turned on
    // only further down.
    for (const char* order : {"NO-SUCH", "PO-WAIT1", "PO-CLOSED", "PO-POUCH", "PO-ROLLS", "SV-REPAIR"}) {
        clerk.type("INT4:ORDERNO", order);
        EXPECT_EQ(clerk.text("INT4:ORDERNO"), "") << order;
        EXPECT_FALSE(clerk.usable("OK") || clerk.usable("INSERT")) << order;
    }
    db.run("update MF_OrderHdr set Status = 3 where TrNo = 'PO-POUCH'");
    // The form is already open here, so the setting has to count when the order is typed, not just
    // when the window opens.
    configure("MF_AllowIssueMatServOrder", "1");
    clerk.type("INT4:ORDERNO", "SV-REPAIR");
    EXPECT_TRUE(clerk.usable("OK"));

    // Picking from the lookup must fill in the order's item, machine and requisition number, and
    // it replaces the service order typed before.
    clerk.press("LOOKUP:PRODUCTIONORDER");
    clerk.pick("No", "PO-BAGS");
    EXPECT_EQ(clerk.text("LOC:ITEMID"), "BAG");
    EXPECT_EQ(clerk.text("LOC:MCID"), "PRN1");
    EXPECT_EQ(clerk.text("INT4:TAXINVOICENO"), "REQ-BAGS1");

    // A new type drops the order already chosen, and OK goes off with it until an order is entered
    // again.
    chooseType(clerk, "IMP");
    EXPECT_EQ(clerk.text("INT4:ORDERNO"), "");
    EXPECT_FALSE(clerk.usable("OK"));
    clerk.type("INT4:ORDERNO", "PO-MIX");
    EXPECT_EQ(clerk.text("INT4:PROJECTID"), "RETAIL");
}

// Once a line exists, the order, the type and the entity may not change under it. The three
// attempts are refused one after the other with the form left open, and only then are the old
// values compared.
TEST_F(IssueForm, KeepsWhatItsLinesRelyOn) {
    ScriptedUser& clerk = browsing("CLERK");
    startIssue(clerk);
    // The type is kept as the form shows it, by its description, because chooseType selects by
    // description and not by code.
    const std::string type = clerk.text("LOC:TRTYPE");
    addLine(clerk, "FILM", "10");

    clerk.type("INT4:ORDERNO", "PO-MIX");
    clerk.expect("It cannot be changed");
    chooseType(clerk, "IMQ");
    clerk.expect("It cannot be changed");
    clerk.choose("INT4:ENTITYID", "TRADE");
    clerk.expect("Cannot change entity.");
    EXPECT_EQ(clerk.text("INT4:ORDERNO"), "PO-BAGS");
    EXPECT_EQ(clerk.text("LOC:TRTYPE"), type);
    EXPECT_EQ(clerk.text("INT4:ENTITYID"), "PACK");
    // The date and the receipt box are not refused with a message like the fields above: with a
    // line present they cannot be used at all.
    EXPECT_FALSE(clerk.usable("INT4:TRDATE") || clerk.usable("INT4:POS_"));
}

TEST_F(IssueForm, HoldsDateAndExchangeRateToThePeriod) {
    ScriptedUser& clerk = browsing("CLERK");
    clerk.press("INSERT");
    EXPECT_EQ(clerk.text("LOC:STDRATECOM"), "0.90");
    // Forty days ahead lies outside the period, so the message comes and the field returns to
    // today's date.
    clerk.type("INT4:TRDATE", (Date::today() + 40).shown());
    clerk.expect("Transaction Date must be between");
    EXPECT_EQ(clerk.text("INT4:TRDATE"), Date::today().shown());
    // The rate period falls back in the same way, from 3 to 2, but the test expects no message for
    // it.
    clerk.type("INT4:XRPERIOD", "3");
    EXPECT_EQ(clerk.text("INT4:XRPERIOD"), "2");

    db.run("delete from QZXRate where XRPeriod = 2");
    // A fresh session opens its form after the rate is deleted; the first one had already found
    // its rate of 0.90. Without a rate the order field stays off, so no issue can be started.
    ScriptedUser& withoutRate = browsing("CLERK");
    withoutRate.press("INSERT");
    withoutRate.expect("Commercial Standard Rate for Exchange Rate Period = 2 had not been set");
    EXPECT_FALSE(withoutRate.usable("INT4:ORDERNO"));

    // This is a different failure from a missing rate: the type itself no longer names a kind of
    // exchange rate, so the message comes as soon as the type is chosen.
    db.run("update QZTRTYPE set XRType = null where TrType = 'IMQ'");
    chooseType(withoutRate, "IMQ");
    withoutRate.expect("There is no appropriate Exchange Rate ID for this type.");

    ScriptedUser& nextMonth = signIn("CLERK");
    // The current period is changed in the session before the form opens. Here there is no earlier
    // valid date to return to, so the date is left empty, unlike the refusal above.
    nextMonth.context().GLO.CurrentPeriod = 3;
    nextMonth.open([] { FMATERIALISSUE(0); }, Request::Insert);
    nextMonth.expect("Transaction Date must be between");
    EXPECT_EQ(nextMonth.text("INT4:TRDATE"), "");
}

TEST_F(IssueForm, TakesEachReceiptAsItsBaseOnlyOnce) {
    configure("MF_IssueMatBasedOnReceiptFG", "1");
    // The lowest receipt number is taken so that the choice is the same in each run.
    const std::string receipt =
        sql.text("select min(TrNo) from INTransHdr where OrderNo = 'PO-SACKS' and TransCode = 5");
    ScriptedUser& clerk = browsing("CLERK");
    clerk.press("INSERT");
    // With issues based on receipts, the order field is hidden and the receipt takes its place as
    // the starting point.
    EXPECT_FALSE(clerk.shown("INT4:ORDERNO") || clerk.usable("INT4:POS_"));
    clerk.type("INT4:INVOICENO", receipt);
    EXPECT_EQ(clerk.text("LOC:ITEMID"), "SACK");
    // The issue is saved without a line, and the list shows PO-SACKS although no order was typed:
    // it came from the receipt.
    clerk.press("OK");
    EXPECT_EQ(clerk.cell("LIST", "Order No"), "PO-SACKS");

    clerk.press("INSERT");
    // The receipt now has its issue, so a second one is refused: the field is emptied and keeps
    // the focus for another number.
    clerk.type("INT4:INVOICENO", receipt);
    EXPECT_EQ(clerk.text("INT4:INVOICENO"), "");
    EXPECT_EQ(clerk.focus(), "INT4:INVOICENO");
}

TEST_F(IssueForm, KeepsANumberTypedByHandAndStaysOpenWhenItIsTaken) {
    // This issue exists only to occupy a number that the next one will collide with.
    const std::string taken = enterIssue();
    ScriptedUser& clerk = browsing("CLERK");
    startIssue(clerk, "IMH");
    addLine(clerk, "FILM", "10");
    EXPECT_EQ(clerk.text("INT4:TRNO"), "");
    clerk.type("INT4:TRNO", taken);
    clerk.press("OK");
    // The empty text leaves the wording of the message open; its caption is what counts. The form
    // must still be there afterwards, with its line, so that another number can be typed and
    // saved.
    EXPECT_EQ(clerk.expect("").caption, "File Error");
    clerk.type("INT4:TRNO", "SLIP-7");
    clerk.press("OK");
    EXPECT_EQ(clerk.cell("LIST", "No"), "SLIP-7");
}

TEST_F(IssueForm, TakesNoNumberAndApprovesNothingWhenTheSaveFails) {
    // The check lets the marked row pass while its number still begins with a colon, and fails it
    // once a proper number is given. The save therefore breaks at the numbering step, not earlier.
    db.run("alter table INTransHdr add check (TrManualRef <> 'refused' or TrNo like ':%')");
    // The sum over all counters shows whether any of them moved, and coalesce gives 0 when the
    // table is empty.
    const Sql counter = "select coalesce(sum(LastNo), 0) from QZCounter";
    const int before = sql.integer(counter);
    ScriptedUser& admin = browsing("ADMIN");
    startIssue(admin, "IMQ");
    addLine(admin, "FILM", "10");
    admin.type("INT4:TRMANUALREF", "refused");
    admin.press("OK");
    admin.expect("");
    EXPECT_EQ(admin.text("INT4:TRMANUALREF"), "refused");
    // After the failure the text typed is still shown, the number is back to its form with a
    // colon, and the counter stands where it was, so no number is lost.
    EXPECT_TRUE(admin.text("INT4:TRNO").starts_with(':'));
    EXPECT_EQ(sql.integer(counter), before);

    // With a harmless reference the same form saves, and the administrator's immediate approval
    // goes through with it.
    admin.type("INT4:TRMANUALREF", "taken");
    admin.press("OK");
    EXPECT_EQ(admin.cell("LIST", "Manual Ref."), "taken");
    EXPECT_EQ(admin.cell("LIST", "A"), "1");
}

TEST_F(IssueForm, InsistsOnACodedExtraField) {
    // The issue is entered before the extra field becomes compulsory, which gives a saved document
    // that lacks it.
    const std::string number = enterIssue("IMQ");
    db.run("insert into QZHeaderTransaction values ('HT2', 'Issue Material')");
    ScriptedUser& clerk = browsing("CLERK", number);
    clerk.press("APPROVE");
    clerk.expect("One or more extra fields has not been set.");

    clerk.press("CHANGE");
    // OK does not close the form but moves to the missing field. An unknown code is emptied there,
    // so only an existing one gets past.
    clerk.press("OK");
    EXPECT_EQ(clerk.focus(), "INT4:STRING2");
    clerk.type("INT4:STRING2", "no such code");
    EXPECT_EQ(clerk.text("INT4:STRING2"), "");
    clerk.type("INT4:STRING2", sql.text("select min(ID) from QZHEADER2"));
    clerk.press("OK");
    clerk.press("APPROVE");
    EXPECT_EQ(clerk.cell("LIST", "A"), "1");
}

// A coded field without a caption is not shown, so neither OK nor Approve may wait for it.
TEST_F(IssueForm, AsksForNoCodedExtraFieldWithoutACaption) {
    const std::string number = enterIssue("IMQ");
    db.run("insert into QZHeaderTransaction values ('HT2', 'Issue Material')");
    db.run("update QZSetup set Hdr2Name = ''");
    ScriptedUser& clerk = browsing("CLERK", number);
    clerk.press("CHANGE");
    clerk.press("OK");
    EXPECT_EQ(clerk.caption(), "Issue Material");
    clerk.press("APPROVE");
    EXPECT_EQ(clerk.cell("LIST", "A"), "1");
}

TEST_F(IssueForm, LooksUpAShiftThatHasBeenWithdrawnBeforeItSaves) {
    const std::string number = enterIssue();
    // GONE stands for a shift that no longer exists. It is written directly because the form would
    // not take it.
    db.run("update INTransHdr set CustSellTo = 'GONE' where TrNo = ?", number);
    ScriptedUser& clerk = browsing("CLERK", number);
    clerk.press("CHANGE");
    clerk.press("OK");
    // Leaving the lookup without a choice gives up the save and puts the user on the shift field.
    clerk.press("EXIT");
    EXPECT_EQ(clerk.focus(), "INT4:CUSTSELLTO");

    // Ctrl+Enter is OK even in the list, where Enter would open the line.
    clerk.highlight("LIST", "Item ID", "FILM");
    clerk.key(Input::Action::Complete);
    clerk.pick("Shift", "2");
    // One window left means that the pick completed the interrupted OK: the form closed by itself
    // and only the browse remains.
    EXPECT_EQ(clerk.openWindows(), 1);
    EXPECT_EQ(header(number, "CustSellTo").text(), "2");
}

TEST_F(IssueForm, OnlyViewedOrShownAsVoidItStoresNothing) {
    const std::string number = enterIssue();
    db.run("delete from INTransHdrApproval where Sys = pg_temp.SysOf(?)", number);
    ScriptedUser& clerk = signIn("CLERK");
    const auto open = [&](int mode, Request request) {
        // The issue is fetched into the session's header buffer before the form is called, because
        // the form works on the record it finds there. Mode and number are copied into the inner
        // function.
        clerk.open(
            [=] {
                Context::current().INT4.TryFetchWhere("TrNo = ?", number);
                FMATERIALISSUE(mode);
            },
            request);
    };

    // Mode 1 shows the issue as void. The line can still be opened, but its quantity cannot be
    // changed, and the stored void mark stays 0.
    open(1, Request::Change);
    EXPECT_FALSE(clerk.usable("OK") || clerk.usable("INSERT"));
    clerk.press("CHANGE");
    EXPECT_FALSE(clerk.usable("INT2:QTYUSED"));
    clerk.press("OK");
    clerk.press("CANCEL");
    EXPECT_EQ(header(number, "Void_").integer(), 0);

    open(0, Request::View);
    EXPECT_FALSE(clerk.usable("INT4:TRMANUALREF") || clerk.usable("LOOKUP:SHIFT") || clerk.usable("INSERT"));
    clerk.press("OK");
    // In a form opened for viewing, OK reports a cancelled request, so a caller does not take it
    // for a save.
    EXPECT_EQ(clerk.context().GLOBALRESPONSE, Response::Cancelled);
    // The approver rows deleted at the start are there again after the two visits, one for each of
    // two approvers.
    EXPECT_EQ(sql.integer("select count(*) from INTransHdrApproval where Sys = pg_temp.SysOf(?)", number), 2);
}

TEST_F(IssueForm, ApprovesBeyondThePlanOnlyOnTheTabAndWithAReason) {
    configure("MF_IssueOverQty", "1");
    ScriptedUser& admin = browsing("ADMIN");
    startIssue(admin, "IMQ");
    addLine(admin, "FILM", "150");
    // The last argument takes the item from outside the plan. The issue thus breaks two rules at
    // once: 150 of FILM is over the planned quantity, and CORE is not planned.
    addLine(admin, "CORE", "5", false);
    // The issue is saved but not approved at once, and Approve in the browse refuses it as well.
    // Both messages send the user to the approval tab.
    admin.press("OK");
    admin.expect("from Immediate Approve section, Please approve on Approval Tab.|One or more item(s) is not in "
                 "planning item(s).|The Quantity");
    admin.press("APPROVE");
    admin.expect("from this section, Please approve on Approval Tab.|One or more item(s) is not in planning "
                 "item(s).|The Quantity");

    admin.press("CHANGE");
    admin.highlight("LIST:2", "Approver ID", "ADMIN");
    admin.press("APPROVE");
    admin.expect("Cannot Approve Transaction because one or more item(s) is not in planning item(s).");
    // Ticking the exception answers the first objection and raises the next: a reason must be
    // given, and the focus goes to its field.
    admin.press("INT4:QTYEXCEPTION");
    admin.press("APPROVE");
    admin.expect("planning quantity.|Please insert Reasons of Qty Exception first.");
    EXPECT_EQ(admin.focus(), "INT4:QTYEXCEPTREASON");
    // The tick was stored only to be judged, and the refusal took it back.
    EXPECT_EQ(sql.integer("select QtyException from INTransHdr where TrNo = ?", admin.text("INT4:TRNO")), 0);
    admin.type("INT4:QTYEXCEPTREASON", "Web break");
    admin.press("APPROVE");
    EXPECT_EQ(admin.text("APPROVE"), "Una&pprove");
    // The reason is locked once the approval rests on it, and it is stored under the approver's
    // login.
    EXPECT_FALSE(admin.usable("INT4:QTYEXCEPTREASON"));
    EXPECT_EQ(sql.text("select Reason from MF_QtyException where LoginID = 'ADMIN'"), "Web break");
}

TEST_F(IssueForm, FollowsTheGroupsAndLogsASupervisorWhoUnapprovesForAnother) {
    const std::string number = enterIssue("IMG");
    ScriptedUser& admin = browsing("ADMIN", number);
    admin.press("CHANGE");
    EXPECT_EQ(admin.text("STRING28"), "Sequential, Group");
    admin.highlight("LIST:2", "Approver ID", "CLERK");
    // Before anyone has approved, an approver cannot act on another's row. On the own row the
    // button works, but the group order refuses the approval.
    EXPECT_FALSE(admin.usable("APPROVE"));
    admin.highlight("LIST:2", "Approver ID", "ADMIN");
    admin.press("APPROVE");
    admin.expect("Another group must approve first.");

    browsing("CLERK", number).press("APPROVE");
    // The administrator's form was opened before the clerk approved, so Insert is still on and
    // must be refused with a message.
    admin.press("INSERT");
    admin.expect("Cannot insert approved transaction detail");
    // Now that the clerk's row is approved, the same button withdraws it for him, and the newest
    // log entry must name the supervisor and the document.
    admin.highlight("LIST:2", "Approver ID", "CLERK");
    admin.press("APPROVE");
    EXPECT_EQ(sql.text("select concat_ws('/', LogText, Module, DocumentName) from QZExceptionLog order by LogID desc"),
              "Supervisor (ADMIN) unapproves transaction no " + number + "/IN/Debit Adjustment");
}

TEST_F(IssueForm, DoesNotUndoAnApprovalGivenWhileItWasOpen) {
    const std::string number = enterIssue("IMQ");
    ScriptedUser& clerk = browsing("CLERK", number);
    clerk.press("CHANGE");
    // The change is typed but not yet saved when the manager approves in another session.
    clerk.type("INT4:TRMANUALREF", "late");
    browsing("MANAGER", number).press("APPROVE");
    // The approval was given to the issue as it stood, so the clerk's late change is refused.
    clerk.press("OK");
    clerk.expect("Document " + number + " has an approval. Unapprove it first.");
    // The approval survives and the manual reference is still empty, so nothing of the late change
    // was stored.
    EXPECT_EQ(header(number, "Approved").integer(), 1);
    EXPECT_EQ(header(number, "TrManualRef").text(), "");
}

} // namespace
} // namespace korva::test
