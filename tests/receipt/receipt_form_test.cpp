/*
 * Takes the receipt window through changing, cancelling, approving, creating and viewing, and
 * checks what is left in the database. Edits to lines, lots and approvals are held together until
 * the receipt's own OK; CANCEL or a failed commit drops them all. Several users may have receipts
 * open at once, and the progress of an order shows whose edits have been stored.
 */
#include "receipts.h"

namespace korva::test {
namespace {

using testing::ElementsAre;

class ReceiptForm : public Receipts {
protected:
    // Confirms the highlighted line but leaves the receipt open, so the new quantity is still
    // pending when this returns.
    static void changeQuantity(ScriptedUser& user, const char* quantity) {
        user.press("CHANGE");
        user.type("INT2:QT", quantity);
        user.press("OK");
    }
    // APPROVE acts on the highlighted row of the second list, so the user's own row must be picked
    // first.
    static void markOwnRow(ScriptedUser& user) {
        user.highlight("LIST:2", "Approver ID", user.context().GLO.CurrentLogin);
        user.press("APPROVE");
    }
};

TEST_F(ReceiptForm, CancelUndoesLinesLotsAndApprovals) {
    withdrawApproval(pouches);
    ScriptedUser& clerk = change(pouches);
    clerk.press("CHANGE");
    clerk.type("INT2:QT", "350");
    clerk.type("LOC:LOTID", "L-NEW");
    clerk.press("OK");
    markOwnRow(clerk);
    // With the approval marked, no line can be added, even though nothing has been stored yet.
    EXPECT_FALSE(clerk.usable("INSERT"));

    clerk.press("CANCEL");
    clerk.answer("Discard", true);
    EXPECT_EQ(lotsOf("POUCH"), "FLOOR PO-LOTS 400");
    EXPECT_EQ(progressOf("PO-LOTS"), "400/0");
    EXPECT_EQ(clerk.cell("LIST", "A"), "");
    EXPECT_EQ(clerk.cell("LIST", "Qty Control Total"), "400.0000");
}

TEST_F(ReceiptForm, AnApprovalAloneIsNotDroppedWithoutAsking) {
    ScriptedUser& clerk = change(sacks);
    markOwnRow(clerk);
    // No field was edited, yet the pending approval is enough for CANCEL to ask.
    clerk.press("CANCEL");
    clerk.answer("Discard", false);
    clerk.press("OK");
    EXPECT_EQ(ofDocument(sacks, "Approved").integer(), 1);
}

TEST_F(ReceiptForm, OkKeepsEarlierEditsAlthoughALaterOneWasRefused) {
    // Makes the database refuse one particular quantity. PostgreSQL folds the unquoted name to
    // lower case, which is why the message is matched as "unlucky".
    db.run("alter table INTransDtl add constraint Unlucky check (QT <> 13)");
    ScriptedUser& clerk = change(sacks);
    clerk.type("INT4:TRMANUALREF2", "O'Neil");
    changeQuantity(clerk, "250");
    changeQuantity(clerk, "13");
    clerk.expect("unlucky");
    clerk.press("CANCEL");
    clerk.answer("Discard", true);
    EXPECT_EQ(progressOf("PO-SACKS"), "590/25") << "others see nothing before OK";

    clerk.press("OK");
    // 590 - 200 + 250 = 640. In PostgreSQL a failed statement aborts its transaction unless there
    // is a savepoint to return to, so the stored 250 shows that the refusal of 13 undid no earlier
    // step.
    EXPECT_EQ(progressOf("PO-SACKS"), "640/25");
    EXPECT_EQ(ofDocument(sacks, "TrManualRef2 || Changed_by").text(), "O'NeilCLERK");
}

TEST_F(ReceiptForm, AFailedCommitIsShownAndIsNoCompletion) {
    db.run("create function Balk() returns trigger language plpgsql as 'begin raise ''not at commit''; end'");
    // Being initially deferred, the trigger fires at commit and not at the update: the line is
    // accepted, and the error arises at the receipt's OK.
    db.run("create constraint trigger Balk after update on INTransDtl initially deferred "
           "for each row execute function Balk()");
    ScriptedUser& clerk = signIn("CLERK");
    clerk.context().INT4.TryFetchWhere("TrNo = ?", sacks);
    clerk.open([] { FPRODUCTRECEIPT(0); }, Request::Change);
    changeQuantity(clerk, "250");
    clerk.press("OK");
    clerk.expect("not at commit");

    EXPECT_EQ(clerk.openWindows(), 0);
    // The caller must not take the closed window for a stored receipt.
    EXPECT_EQ(clerk.context().GLOBALRESPONSE, Response::Cancelled);
    EXPECT_EQ(progressOf("PO-SACKS"), "590/25");
}

TEST_F(ReceiptForm, AnOpenFormHoldsUpNoOtherReceipt) {
    withdrawApproval(pouches);
    ScriptedUser& clerk = change(sacks);
    changeQuantity(clerk, "250");

    ScriptedUser& manager = change(pouches, "MANAGER");
    changeQuantity(manager, "450");
    manager.press("OK");
    EXPECT_EQ(progressOf("PO-LOTS"), "450/0");

    // This receipt belongs to the same order as the clerk's. The foreman's 10 more give 600, and
    // the clerk's pending 50 are added to that for 650, not to the 590 that stood when the clerk
    // began.
    ScriptedUser& foreman = change(receiptOf("PO-SACKS", 1), "FOREMAN");
    changeQuantity(foreman, "210");
    foreman.press("OK");
    EXPECT_EQ(progressOf("PO-SACKS"), "600/25");
    clerk.press("OK");
    EXPECT_EQ(progressOf("PO-SACKS"), "650/25");
}

TEST_F(ReceiptForm, ANewReceiptOpensUpWithItsTypeAndOrder) {
    // A receipt type as the host's default is primed, but not chosen.
    db.run("update QZUsers set INTrType = 'FG' where LoginID = 'ADMIN'");
    ScriptedUser& admin = signIn("ADMIN");
    admin.open([] { FPRODUCTRECEIPT(0); }, Request::Insert);
    EXPECT_EQ(admin.text("LOC:TRTYPE"), "");
    EXPECT_FALSE(admin.usable("INT4:ORDERNO"));
    admin.choose("LOC:TRTYPE", "Finished-goods receipt");
    for (const char* unfit : {"PO-WAIT1", "PO-CLOSED"}) {
        // An order that cannot be received is cleared from the field, and OK stays off until a
        // fitting one is entered.
        admin.type("INT4:ORDERNO", unfit);
        EXPECT_EQ(admin.text("INT4:ORDERNO"), "");
        EXPECT_FALSE(admin.usable("OK"));
    }
    admin.type("INT4:ORDERNO", "PO-LOTS");
    EXPECT_EQ(admin.text("INT4:TRMANUALREF2"), "JOB-LOTS");

    admin.press("INSERT");
    admin.type("INT2:ORDERLINENO", "10");
    admin.type("INT2:INVDISCAMT", "1");
    admin.press("OK");
    // The receipt now has a line of PO-LOTS, which fixes its order; the context must keep that
    // order too.
    admin.type("INT4:ORDERNO", "PO-SACKS");
    admin.expect("It cannot be changed");
    EXPECT_EQ(admin.context().Glo.OrderNo, "PO-LOTS");
    admin.press("OK");

    EXPECT_EQ(ofDocument(receiptOf("PO-LOTS", 1), "left(TrNo, 2) || Approved").text(), "FG1");
    // The 400 already in the lot and the 600 of the new line.
    EXPECT_EQ(lotsOf("POUCH"), "FLOOR PO-LOTS 1000");
}

TEST_F(ReceiptForm, ACancelledNewReceiptLeavesNothing) {
    const int before = sql.integer("select count(*) from INTransHdr");
    ScriptedUser& clerk = signIn("CLERK");
    clerk.open([] { FPRODUCTRECEIPT(0); }, Request::Insert);
    clerk.choose("LOC:TRTYPE", "Finished-goods receipt");
    clerk.type("INT4:ORDERNO", "PO-LOTS");
    clerk.press("INSERT");
    // The untouched line closes without a question; the new receipt beneath it asks.
    clerk.press("CANCEL");
    clerk.press("CANCEL");
    clerk.answer("Discard", true);
    EXPECT_EQ(sql.integer("select count(*) from INTransHdr"), before);
}

TEST_F(ReceiptForm, NobodyUnapprovesTheReceiptOfAClosedOrder) {
    const std::string done = receiptOf("PO-DONE");
    ScriptedUser& foreman = change(done, "FOREMAN");
    foreman.highlight("LIST:2", "Approver ID", "FOREMAN");
    // The order is closed after the row was highlighted, while APPROVE is still enabled, so the
    // press itself has to notice it. Highlighting the row again then switches the button off.
    sql.call("MF_ClosePO", "A", "Z", "PO-DONE", "PO-DONE", 1, Date::today(), 0, "MANAGER");
    foreman.press("APPROVE");
    foreman.expect("Production Order has been closed||Reopen it first !");
    foreman.highlight("LIST:2", "Approver ID", "FOREMAN");
    EXPECT_FALSE(foreman.usable("APPROVE"));
}

TEST_F(ReceiptForm, AViewOffersNothingThatItsClosingWouldUndo) {
    ScriptedUser& clerk = signIn("CLERK");
    clerk.context().INT4.TryFetchWhere("TrNo = ?", sacks);
    clerk.open([] { FPRODUCTRECEIPT(0); }, Request::View);
    clerk.highlight("LIST:2", "Approver ID", "CLERK");
    for (const char* control : {"APPROVE", "INSERT", "CHANGE", "DELETE", "INT4:TRMANUALREF"})
        EXPECT_FALSE(clerk.usable(control)) << control;
    clerk.press("OK");
    EXPECT_EQ(clerk.openWindows(), 0);
}

TEST_F(ReceiptForm, TheVoidViewStoresNothing) {
    ScriptedUser& clerk = signIn("CLERK");
    clerk.context().INT4.TryFetchWhere("TrNo = ?", sacks);
    // Opened with 1 instead of 0, the receipt cannot be confirmed even though the request is
    // Change, and its line shows the quantity locked.
    clerk.open([] { FPRODUCTRECEIPT(1); }, Request::Change);
    EXPECT_FALSE(clerk.usable("OK"));
    clerk.press("CHANGE");
    EXPECT_FALSE(clerk.usable("INT2:QT"));
    clerk.press("OK");
    EXPECT_THAT(clerk.cells("LIST", "Qty"), ElementsAre("200.0000"));
    clerk.press("CANCEL");
    EXPECT_EQ(ofDocument(sacks, "Void_").integer(), 0);
}

} // namespace
} // namespace korva::test
