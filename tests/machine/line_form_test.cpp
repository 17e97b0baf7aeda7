/*
 * Drives the line form of a machine-usage document as the foreman would, and checks messages,
 * fields and the rows that end up in the database. The path runs from the browse to the document
 * form to the line form, and each OK or CANCEL closes one level, so the number and order of
 * presses matter. Several tests change tables through db while a form is open, to stand for
 * another user or a changed setting. The results are read back with lineOf, completed and onHand,
 * past the form's own display.
 */
#include "shop_floor.h"

namespace korva::test {
namespace {

using Action = Input::Action;
using testing::ElementsAre;

class UsageLine : public ShopFloor {
protected:
    /// What the lookup of a field offers in this column.
    std::vector<std::string> offered(const std::string& button, const std::string& column) {
        // The lookup opens over the line form and is left by EXIT, so nothing is picked and the
        // line keeps its values.
        user.press(button);
        std::vector<std::string> cells = user.cells("LIST", column);
        user.press("EXIT");
        return cells;
    }
    // A refusal has two halves: the message, and the line form still being in front. The ASSERT
    // ends only this helper, so a test carries on after it fails.
    void refusedWith(const std::string& text) {
        user.press("OK");
        user.expect(text);
        ASSERT_EQ(user.window().name, "FMachineUsedDtl");
    }
};

TEST_F(UsageLine, BothOperationsOfAnOrderEndInItsReceipt) {
    print("PO-BAGS", 1000);
    EXPECT_TRUE(lineOf("PO-BAGS", "TrNoRcp").null());

    startBagMaking();
    startLine("PO-BAGS", 20);
    // The finishes chain from the 06:00 that startLine typed: 15 minutes of setup give 06:15, 150
    // of production 08:45, and 15 of waiting 09:00. Together they are the 180 minutes that the
    // document totals below.
    user.type("LOC:SETUP", "15");
    user.type("LOC:PROD", "150");
    user.type("LOC:WAITTIME", "15");
    EXPECT_EQ(user.text("MCD:FINISH_SETUP_TIME"), "06:15");
    EXPECT_EQ(user.text("MCD:FINISH_PRODUCTION_TIME"), "08:45");
    EXPECT_EQ(user.text("LOC:ENDTIME"), "09:00");
    // The second quantity follows at a hundred to one, so 980 becomes 9.8. The 20 rejected pieces
    // later leave the good quantity at 980.
    user.type("MCD:QT", "980");
    EXPECT_EQ(user.text("MCD:QTY2"), "9.8000");
    EXPECT_EQ(user.text("LOC:QTYCMP"), "980.0000");
    user.type("MCD:QTY_REJECT", "20");
    refusedWith("Reason must be filled.");
    EXPECT_EQ(user.focus(), "LOC:REASON");
    user.choose("LOC:REASON", "Weak seal");
    user.press("OK");

    EXPECT_EQ(user.text("LOC:CONTROLTOTAL"), "980.0000");
    EXPECT_EQ(user.text("LOC:TOTALTIME"), "180.00");
    // A further line is proposed to start when the last one ended. It is cancelled, so the
    // document is stored with a single line.
    user.press("INSERT");
    EXPECT_EQ(user.text("MCD:START_MCH_TIME"), "09:00");
    user.press("CANCEL");
    user.press("OK");

    // Only the 980 good pieces reach stock; the 20 rejected ones are counted on the order instead.
    EXPECT_EQ(onHand("BAG"), 980);
    EXPECT_EQ(sql.text("select TrManualRef from INTransHdr where TrNo = ?", lineOf("PO-BAGS", "TrNoRcp")),
              user.cell("LIST", "No"));
    EXPECT_EQ(sql.decimal("select Qty_Rejected from MF_OrderHdr where TrNo = 'PO-BAGS'"), 20);
}

TEST_F(UsageLine, LookupsAndTypedNumbersAdmitTheSameOrders) {
    struct Case {
        const char* order;
        const char* kind;
        bool byMachine;
        bool admitted;
    };
    startPrinting();
    user.press("INSERT");
    for (const Case& each :
         {Case{"PO-BAGS", "Operation", true, true},
          Case{"PO-SACKS", "Operation", false, true}, // planned on the other printer
          Case{"PO-SACKS", "Operation", true, false}, Case{"PO-ROLLS", "Operation", false, false}, // never printed
          Case{"PO-WAIT1", "Operation", false, false},                                             // not approved
          Case{"PO-POSTED", "Operation", false, false}, Case{"SV-REPAIR", "Operation", false, false},
          Case{"SV-REPAIR", "Activity", false, true}}) {
        SCOPED_TRACE(std::string(each.order) + " " + each.kind);
        user.choose("LOC:TYPE", each.kind);
        // Pressing toggles the box, and the form stays open from case to case, so it is pressed
        // only when its present state differs from the one wanted.
        if ((user.control("LOC:ORDERAPPROPRIATEMACHINE").choice == 1) != each.byMachine)
            user.press("LOC:ORDERAPPROPRIATEMACHINE");
        // Counting, rather than searching, also fails when the lookup lists an admitted order
        // twice.
        EXPECT_EQ(std::ranges::count(offered("LOOKUP:ORDERNO", "No"), each.order), each.admitted ? 1 : 0);
        user.type("MCD:ORDERNO", each.order);
        EXPECT_EQ(user.text("MCD:ORDERNO"), each.admitted ? each.order : "");
    }
}

TEST_F(UsageLine, OnlyAnApprovedPlanOfTheShiftAdmitsWork) {
    configure("MF_MRVOrderAppropriatePP", "1");
    startPrinting();
    user.press("INSERT");
    EXPECT_THAT(offered("LOOKUP:ORDERNO", "No"), ElementsAre("PO-BAGS"));
    user.type("MCD:ORDERNO", "PO-BAGS");
    EXPECT_THAT(offered("LOOKUP:OPERNO", "Oper. No"), ElementsAre("10"));

    // The plan now names operation 20 alone, so the 10 that was offered a moment ago is turned
    // down and the field falls back to 0.
    db.run("update MF_MRVPPDtl set OperationNo = 20");
    user.type("MCD:OPERNO", "10");
    EXPECT_EQ(user.text("MCD:OPERNO"), "0");
    // The updates build on one another, and each leaves one condition broken: first the approval,
    // then the void mark with the approval restored, then the shift with the void mark cleared.
    // The document itself is for shift 1.
    for (const char* spoiled : {"Approved = 0", "Approved = 1, Void_ = 1", "Void_ = 0, Shift = '2'"}) {
        db.run("update MF_MRVPP set ?", Sql(spoiled));
        EXPECT_THAT(offered("LOOKUP:ORDERNO", "No"), ElementsAre()) << spoiled;
    }
}

TEST_F(UsageLine, EachChoiceFixesTheOneBefore) {
    startBagMaking();
    user.press("INSERT");
    EXPECT_EQ(user.focus(), "MCD:ORDERNO");
    user.key(Action::Lookup);
    user.pick("No", "PO-BAGS");
    // Nothing has been printed for PO-BAGS in this test, so its second operation has to wait for
    // the first.
    user.type("MCD:OPERNO", "20");
    user.expect("Previous operation numbers must be inputted first");
    EXPECT_EQ(user.text("MCD:OPERNO"), "0");

    user.type("MCD:ORDERNO", "PO-SACKS");
    user.press("LOOKUP:OPERNO");
    user.pick("Oper. No", "20");
    // Once an operation is chosen the order is locked, and the step below locks the operation in
    // turn. A later choice therefore can't be left pointing at an order or operation it doesn't
    // belong to.
    EXPECT_FALSE(user.usable("MCD:ORDERNO"));
    // A step that the routing lacks is not kept; the field returns to 0.
    user.type("MCD:SEQ", "7");
    EXPECT_EQ(user.text("MCD:SEQ"), "0");
    user.press("LOOKUP:SEQ");
    // The step is picked by the machine it was planned on, BAG2, yet the line keeps BAG1, the
    // machine of the document.
    user.pick("Machine ID", "BAG2");
    EXPECT_FALSE(user.usable("MCD:OPERNO"));
    EXPECT_EQ(user.text("MCD:MCID"), "BAG1");

    // Three lines of 200, and inspection has rejected 10.
    user.type("MCD:QT", "20");
    // The form adds the quantity being typed to what is booked: 600 - 10 + 20 = 610.
    EXPECT_EQ(user.text("LOC:QTYCMP"), "610.0000");
}

TEST_F(UsageLine, AnActivityNeedsNoEarlierOperationAndMakesNothing) {
    startBagMaking();
    user.press("INSERT");
    // The quantity is typed before the switch to Activity on purpose. The switch hides the field,
    // and the stored line must show 0, not a leftover 500.
    user.type("MCD:QT", "500");
    user.choose("LOC:TYPE", "Activity");
    EXPECT_FALSE(user.shown("MCD:QT"));
    EXPECT_FALSE(user.shown("LOC:SETUP"));
    refusedWith("Machine ID not completed!");
    // Operation 20 is accepted here although operation 10 has not been done, which an ordinary
    // operation line would refuse.
    chooseWork("PO-BAGS", 20);
    user.type("LOC:PROD", "30");
    refusedWith("Activity ID cannot be emptied.");

    user.type("MCD:ACTIVITYID", "OPER");
    EXPECT_EQ(user.focus(), "MCD:ACTIVITYID");
    // With the activity still unsettled, OK brings up the lookup instead of a message, and picking
    // from it lets the line be stored.
    user.press("OK");
    EXPECT_THAT(user.cells("LIST", "Cost ID"), ElementsAre("CLEAN", "MAINT"));
    user.pick("Cost ID", "CLEAN");

    EXPECT_EQ(user.cell("LIST", "ActivityID"), "CLEAN");
    EXPECT_FALSE(user.usable("BTNPRINTLABEL"));
    EXPECT_EQ(lineOf("PO-BAGS", "QT").decimal(), 0);
    EXPECT_EQ(onHand("BAG"), 0);
}

// Each step supplies only what the last message asked for, so the sequence of messages is the
// sequence of the checks. Reordering the checks in the form breaks this test.
TEST_F(UsageLine, OkAsksForWhatIsMissingInTurn) {
    startPrinting();
    user.press("INSERT");
    // The rate is taken away while the order number is also missing, which shows that the rate is
    // checked first.
    db.run("update QZXRate set Ccy2 = 'XXX' where Ccy2 = 'EUR'");
    refusedWith("Commercial Standart Rate for Exchange Rate Period = 2 had not been set");
    db.run("update QZXRate set Ccy2 = 'EUR' where Ccy2 = 'XXX'");
    refusedWith("Order No not completed");
    user.type("MCD:ORDERNO", "PO-BAGS");
    refusedWith("Number of operation not completed");
    user.type("MCD:OPERNO", "10");
    refusedWith("Machine ID not completed!");
    user.type("MCD:SEQ", "1");
    db.run("update MF_TrType set Rcp_Create = null where TrType = 'MP'");
    refusedWith("Receipt Transaction Type not define");
    db.run("update MF_TrType set Rcp_Create = 'FG' where TrType = 'MP'");
    refusedWith("Total of Setup Time, Production Time, Waittime cannot be 0");
    // A negative duration is refused as soon as it is typed, without waiting for OK.
    user.type("LOC:PROD", "-5");
    user.expect("Minutes cannot be negative");
    user.type("LOC:PROD", "5");
    refusedWith("Total of Quantity Result, Quantity Reject cannot be 0");

    discard();
    // Discarding leaves neither a line nor a document behind.
    EXPECT_TRUE(lineOf("PO-BAGS", "LineNo").null());
    EXPECT_THAT(user.cells("LIST", "No"), ElementsAre());
}

TEST_F(UsageLine, AnOverloadIsRefusedInAnyUnit) {
    startPrinting();
    // The limit for this operation is 1000 pieces, so 1001 is one too many.
    addLine("PO-BAGS", 10, 1001);
    EXPECT_EQ(user.expect("Overload quantity of product receipt").caption, "Machine Usage");
    EXPECT_EQ(user.text("MCD:QT"), "0.0000");
    EXPECT_EQ(user.focus(), "MCD:QT");

    // A box holds 100 pieces: 11 boxes are 1100 and are refused, while 9 boxes are booked as 900.
    user.choose("MCD:UNITID", "BOX");
    user.type("MCD:QT", "11");
    refusedWith("Overload");
    user.type("MCD:QT", "9");
    user.press("OK");
    EXPECT_EQ(completed("PO-BAGS", 10), 900);

    // What the line has already booked does not count against it.
    user.press("CHANGE");
    user.choose("MCD:UNITID", "PCS");
    user.type("MCD:QT", "1001");
    refusedWith("Overload");
    // The refusal puts back quantity and unit together. Restoring the number alone would turn 9
    // boxes into 9 pieces.
    EXPECT_EQ(user.text("MCD:QT") + user.text("MCD:UNITID"), "9.0000BOX");
    // Ten boxes are exactly the 1000 allowed. Were the line's own 900 counted as well, this would
    // come to 1900 and be refused.
    user.type("MCD:QT", "10");
    user.press("OK");
    EXPECT_EQ(completed("PO-BAGS", 10), 1000);
}

TEST_F(UsageLine, TwoUsersAtOnceCannotOverloadAStepBetweenThem) {
    print("PO-BAGS", 100);
    // Shift 2 gives this document another usage key than the one print has just stored for shift
    // 1.
    startDocument(user, "Printing", "PRN1", "2");
    startLine("PO-BAGS", 10);
    user.type("LOC:PROD", "60");
    user.type("MCD:QT", "600");

    // The other user's quantity is on its way, and arrives only when OK has made its checks and waits for the order.
    Transaction other(db);
    // Only the line stored by print exists for this order so far, so the update raises that one
    // from 100 to 600. It stays invisible to the form until the commit.
    db.run("update MF_MCHTransDtl set QT = 600 where OrderNo = 'PO-BAGS'");
    std::jthread arrival([&](const std::stop_token& done) {
        // The query asks whether any session is blocked by the one that runs it, so it has to run
        // on the connection that holds the open transaction. The commit then falls between the
        // form's first checks and its save.
        while (!done.stop_requested() &&
               !sql.exists("select from pg_locks where not granted and pg_backend_pid() = any (pg_blocking_pids(pid))"))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        other.commit();
    });
    user.press("OK");
    // Assigning an empty jthread asks the old one to stop and joins it. The loop thus ends even if
    // nobody ever waited, and the commit is done before the results are read.
    arrival = {};

    user.expect("Overload quantity of product receipt");
    // 600 + 600 would exceed 1000, so only the other user's 600 is booked; the remaining 400 then
    // fits exactly.
    EXPECT_EQ(completed("PO-BAGS", 10), 600);
    user.type("MCD:QT", "400");
    user.press("OK");
    EXPECT_EQ(completed("PO-BAGS", 10), 1000);
}

TEST_F(UsageLine, TypedFinishesGiveTheMinutes) {
    configure("MF_FinishInsteadDuration", "1");
    startPrinting();
    startLine("PO-BAGS", 10);
    // With this setting the finishes are typed and the durations derived, so the minutes can't be
    // entered as well.
    EXPECT_FALSE(user.usable("LOC:PROD"));
    user.type("MCD:FINISH_SETUP_TIME", "06:30");
    user.type("MCD:FINISH_PRODUCTION_TIME", "08:00");
    // 06:10 lies before the end of setup at 06:30, so the production finish returns to 08:00.
    user.type("MCD:FINISH_PRODUCTION_TIME", "06:10");
    user.expect("Production finish Date and Time must be greater than or equal to");
    EXPECT_EQ(user.text("MCD:FINISH_PRODUCTION_TIME"), "08:00");
    user.type("MCD:QT", "1000");
    user.press("OK");

    // From 06:00 to 06:30 is 30 minutes of setup, and from 06:30 to 08:00 is 90 of production.
    EXPECT_EQ(lineOf("PO-BAGS", "array[SetupTime, ProdTime, WaitTime]::integer[]").text(), "{30,90,0}");
    EXPECT_EQ(lineOf("PO-BAGS", "Finish_MCH_TIME").time(), Time(8, 0));
}

TEST_F(UsageLine, FinishesFollowTheCalendarOfTheRouting) {
    db.run(
        "update MF_OrderDtl set WCID = 'PACK' where OperNo = 10 and Sys = (select Sys from MF_OrderHdr where TrNo = 'PO-BAGS')");
    startPrinting();
    user.press("INSERT");
    user.type("MCD:START_MCH_TIME", "06:00");
    user.type("LOC:PROD", "90");
    user.type("MCD:QT", "10");
    // The work is chosen after the times here, so the calendar of the chosen operation has to be
    // applied to minutes already entered.
    chooseWork("PO-BAGS", 10);
    refusedWith("Waittime cannot be 0"); // Nobody packs at six.

    user.type("MCD:START_MCH_TIME", "11:00");
    user.type("LOC:PROD", "90");
    // On the clock 11:00 plus 90 minutes would be 12:30. The finish is an hour later because the
    // work centre's calendar has an hour in between that does not count.
    EXPECT_EQ(user.text("LOC:ENDTIME"), "13:30");
}

TEST_F(UsageLine, MayStartInThePeriodBeforeOnlyWhileThatIsOpen) {
    const Date first = sql.value("select StartDate from QZPeriod where PeriodID = 2").date();
    startPrinting();
    user.press("INSERT");
    // The day before the start of period 2 belongs to period 1, which is not open yet at this
    // point. A refused date falls back to today.
    user.type("MCD:START_MCH_DATE", (first - 1).shown());
    user.expect("Start Date must be greater or equal to " + first.shown());
    EXPECT_EQ(user.text("MCD:START_MCH_DATE"), Date::today().shown());

    // Beyond the last period there are no rates, so the date itself is refused rather than the line on OK.
    const Date last = sql.value("select max(EndDate) from QZPeriod").date();
    user.type("MCD:START_MCH_DATE", "31-12-9999");
    user.expect("Start Date must be less or equal to " + last.shown());
    EXPECT_EQ(user.text("MCD:START_MCH_DATE"), Date::today().shown());
    // The bound is inclusive: the last day of the last period is itself accepted.
    user.type("MCD:START_MCH_DATE", last.shown());
    EXPECT_EQ(user.text("LOC:ENDDATE"), last.shown());

    // Status 0 opens the earlier period, and the same date that was refused above now goes
    // through.
    db.run("update QZPeriod set Status = 0 where PeriodID = 1");
    user.type("MCD:START_MCH_DATE", (first - 1).shown());
    EXPECT_EQ(user.text("LOC:ENDDATE"), (first - 1).shown());
}

TEST_F(UsageLine, BackflushIssuesMaterialsAndALotItemGetsItsLot) {
    const Decimal film = onHand("FILM");
    print("PO-POUCH", 400);
    // Printing 400 pouches draws 20 of film from stock without an issue being entered by hand.
    EXPECT_EQ(onHand("FILM"), film - 20);

    makeBags("PO-POUCH", 400);
    // The lot on the receipt takes the order's number as its ID and holds the whole 400.
    EXPECT_EQ(sql.decimal("select l.QT from INTransLot l join INTransHdr h using (SiteID, Sys) "
                          "where h.TrNo = ? and l.LotID = 'PO-POUCH'",
                          lineOf("PO-POUCH", "TrNoRcp")),
              400);
}

TEST_F(UsageLine, ALineThatMadeNothingLosesItsReceiptUnlessTheDatabaseRefuses) {
    print("PO-BAGS", 1000);
    startBagMaking();
    addLine("PO-BAGS", 20, 500);
    const Value receipt = lineOf("PO-BAGS", "TrNoRcp");
    user.press("CHANGE");
    user.type("MCD:QT", "0");
    // The rejected 5 keep the line valid, since result and reject can't both be 0.
    user.type("MCD:QTY_REJECT", "5");
    user.choose("LOC:REASON", "Misprint");

    // The foreign key makes the database refuse to delete the receipt while Hold refers to it.
    db.run("create table Hold (TrNo varchar(15) references INTransHdr (TrNo))");
    db.run("insert into Hold values (?)", receipt);
    refusedWith("");
    // The failed save must be undone as a whole, so both the line and the stock still show 500.
    EXPECT_EQ(lineOf("PO-BAGS", "QT").decimal(), 500);
    EXPECT_EQ(onHand("BAG"), 500);

    db.run("delete from Hold");
    // The form kept what was typed, so the same OK succeeds once the reference is gone.
    user.press("OK");
    EXPECT_TRUE(lineOf("PO-BAGS", "TrNoRcp").null());
    EXPECT_EQ(onHand("BAG"), 0);
}

TEST_F(UsageLine, ADocumentDeletedByAnotherUserTakesNoLine) {
    startPrinting();
    const int sys = user.context().MCH.Sys;
    // It goes while Insert is under way: after the form has stored the header, before the line form reads it.
    Connection& own = user.context().db;
    bool deleted = false;
    // The observer sees the statements of the form's own connection and deletes the header through
    // the other one. The flag is set before the delete, so it happens once.
    own.observe([&](const Sql& statement) {
        if (!deleted && statement.numbered().find("from MF_SHIFT where") != std::string::npos) {
            deleted = true;
            db.run("delete from MF_MCHTransHdr where SiteID = 'MAIN' and Sys = ?", sys);
        }
    });
    user.press("INSERT");
    // The callback refers to local variables, so it is taken off before they go out of scope.
    own.observe({});
    // If the form stopped sending the statement that triggers the delete, the test would prove
    // nothing; this catches that.
    ASSERT_TRUE(deleted);
    // The line form says so, and then the document's own form.
    user.expect("deleted by another user");
    user.expect("deleted by another user");
    EXPECT_EQ(user.window().name, "FMachineUsed");
    EXPECT_FALSE(sql.exists("select from MF_MCHTransDtl where Sys = ?", sys));
    discard();
}

TEST_F(UsageLine, PrintingALabelBooksNoUncheckedQuantity) {
    startPrinting();
    startLine("PO-BAGS", 10);
    EXPECT_FALSE(user.usable("BTNPRINTLABEL"));
    user.type("LOC:PROD", "60");
    user.type("MCD:QT", "1000");
    user.press("BTNPRINTLABEL");
    EXPECT_EQ(user.text("MFLB:ORDERNO"), "PO-BAGS");
    user.press("CANCEL");
    user.press("OK");
    EXPECT_EQ(completed("PO-BAGS", 10), 1000);

    user.press("CHANGE");
    // 5000 is far over the limit. Going to the label form and back must leave it on the screen but
    // not book it, so the order still shows the 1000 from before.
    user.type("MCD:QT", "5000");
    user.press("BTNPRINTLABEL");
    user.press("CANCEL");
    EXPECT_EQ(user.text("MCD:QT"), "5,000.0000");
    discard();
    EXPECT_EQ(completed("PO-BAGS", 10), 1000);
}

TEST_F(UsageLine, AnApprovedReceiptLocksItAndAnApprovedDocumentLeavesItsRemarks) {
    print("PO-SHORT", 10);
    // The approval is set on the receipt, not on the usage document, and directly in the table.
    db.run("update INTransHdrApproval a set Approved = 1 from INTransHdr h "
           "where (h.SiteID, h.Sys) = (a.SiteID, a.Sys) and h.TrNo = ? and ApproverID = 'MANAGER'",
           lineOf("PO-SHORT", "TrNoRcp"));
    // The first press opens the document from the browse and the second opens its line. INSERT:3
    // then opens a third form, hence the three cancels.
    user.press("CHANGE");
    user.press("CHANGE");
    EXPECT_FALSE(user.usable("OK"));
    user.press("INSERT:3");
    EXPECT_FALSE(user.usable("OK"));
    for (int form = 0; form < 3; ++form)
        user.press("CANCEL");

    user.press("APPROVE");
    user.press("CHANGE");
    user.press("CHANGE");
    for (const char* field :
         {"MCD:QT", "MCD:QTY_REJECT", "LOC:PROD", "MCD:START_MCH_DATE", "MCD:BACKFLUSH", "MCD:STRING1"})
        EXPECT_FALSE(user.usable(field)) << field;
    // Approval locks quantities, times and extra fields, while the remark and the attached records
    // can still be written.
    user.type("MCD:REMARK", "Web broke twice");
    user.press("INSERT:3");
    user.type("QZAD:REMARKS", "Waste in metres");
    user.type("QZAD:REMARKS2", "12.5");
    user.press("OK");
    EXPECT_THAT(user.cells("LIST:3", "Value"), ElementsAre("12.5000"));
    user.press("OK");
    EXPECT_EQ(lineOf("PO-SHORT", "Remark").text(), "Web broke twice");
}

TEST_F(UsageLine, ExtraFieldsFollowTheSetUpAndFieldsFollowTheRights) {
    startPrinting();
    startLine("PO-POUCH", 10);
    EXPECT_FALSE(user.shown("MCD:STRING2"));
    // A cylinder that is not on file is not kept; the lookup below shows which ones can be chosen.
    user.type("MCD:STRING1", "CYL-999");
    EXPECT_EQ(user.text("MCD:STRING1"), "");
    user.press("LOOKUP:STRING1");
    EXPECT_EQ(user.caption(), "Cylinder");
    user.pick("ID", "CYL-600");
    EXPECT_EQ(user.text("QZDMF:DESCRIPTION"), "Cylinder 600 mm");

    // The same controls are checked before and after the grant, so their locking can be put down
    // to the rights alone.
    const auto guarded = {"LOC:ORDERAPPROPRIATEMACHINE",
                          "MCD:BACKFLUSH",
                          "MCD:QT",
                          "MCD:QTY_REJECT",
                          "MCD:STRING1",
                          "MCD:NUMERIC1",
                          "INSERT:3"};
    for (const char* control : guarded)
        EXPECT_TRUE(user.usable(control)) << control;
    grant("FOREMAN", "FMachineUsedDtl", 0b1101); // Access and the two restrictions
    // Rights are read again when the window is activated, so the open form follows the grant
    // without being reopened.
    user.key(Action::Activated);
    for (const char* control : guarded)
        EXPECT_FALSE(user.usable(control)) << control;
}

} // namespace
} // namespace korva::test
