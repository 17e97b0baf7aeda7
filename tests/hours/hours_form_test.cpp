/*
 * Works through the hours entry form: header, lines and the approval tab. Most tests enter a
 * document with the fixture's helpers, reopen it as another login and compare the controls, the
 * stored row and the audit log. Several logins can have the form open in turn on the same
 * document, so a test's result depends on the order in which they act.
 */
#include "hours_fixture.h"

namespace korva::test {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

TEST_F(Hours, ANewDocumentIsNumberedLoggedAndApprovedAtOnce) {
    ScriptedUser& admin = browseAs("ADMIN");
    const std::string number = enterDocument(admin);
    EXPECT_THAT(number, MatchesRegex("HA[0-9]{10}"));
    // The reference and the project were never typed; they come with the order. Approved is
    // already 1 because ADMIN's save approves at once, and the log below has no entry for that.
    EXPECT_EQ(stored("concat_ws(' ', OrderNo, TrManualRef2, ProjectID, Added_by, Approved)", number),
              "PO-MIX REQ-MIX RETAIL ADMIN 1");
    EXPECT_THAT(auditOf(number), ElementsAre("Hour Accounting: Supervisor (ADMIN) create"));

    admin.press("DELETE");
    admin.expect("It cannot be deleted.");

    // Without lines the approval on saving is refused, but the header is kept.
    startDocument(admin);
    admin.press("OK");
    admin.expect("Access denied !|Transaction detail is empty.");
    EXPECT_EQ(admin.cell("LIST", "A"), "") << "stored, but not approved";
}

TEST_F(Hours, AChangeIsStampedAndLoggedAndKeepsTheNumber) {
    const std::string number = enterDocument(browseAs("CLERK"));
    ScriptedUser& foreman = browseAs("FOREMAN");
    foreman.highlight("LIST", "No", number);
    foreman.press("CHANGE");
    EXPECT_FALSE(foreman.usable("LOC:TRTYPE"));
    EXPECT_EQ(foreman.text("LOC:LABORDESC"), "Machine operator");
    foreman.type("HAH:LABOR", "SENIOR");
    foreman.press("OK");

    // Only the header was changed, yet the line is stamped and costed anew: the hour of packing
    // costs 21.0000 for SENIOR, against 18.0000 for OPER in the posting test.
    EXPECT_EQ(sql.text("select concat_ws(' ', h.Changed_by, d.Changed_by, d.Cost) from MF_HATransHdr h "
                       "join MF_HATransDtl d using (SiteID, Sys) where h.TrNo = ?",
                       number),
              "FOREMAN FOREMAN 21.0000");
    EXPECT_THAT(auditOf(number), ElementsAre("Hour Accounting: Supervisor (CLERK) create",
                                             "Hour Accounting: Supervisor (FOREMAN) change"));
}

TEST_F(Hours, TheOrderMustBeApprovedAndNotClosedAndStaysOnceThereAreLines) {
    ScriptedUser& user = browseAs("CLERK");
    user.press("INSERT");
    for (const char* order : {"PO-WAIT1", "PO-CLOSED", "PO-POSTED"}) {
        user.type("HAH:ORDERNO", order);
        // Compared as a std::string, since two char pointers would compare addresses. Only this
        // order brings up a message; the other two are just cleared from the field.
        if (order == std::string("PO-POSTED")) {
            EXPECT_EQ(user.expect("Production Order has been closed||Reopen it first !").caption, "Failed!");
        }
        EXPECT_EQ(user.text("HAH:ORDERNO"), "") << order;
        EXPECT_FALSE(user.usable("INSERT") || user.usable("OK")) << order;
    }
    // An incomplete number opens the list of orders to pick from.
    user.type("HAH:ORDERNO", "PO-MI");
    user.pick("No", "PO-MIX");
    EXPECT_EQ(user.text("HAH:TRMANUALREF2"), "REQ-MIX");
    addPacking(user);

    // With a line entered the order is fixed: the change is refused and the field goes back to
    // PO-MIX.
    user.type("HAH:ORDERNO", "PO-BAGS");
    user.expect("It cannot be changed");
    EXPECT_EQ(user.text("HAH:ORDERNO"), "PO-MIX");

    user.press("CANCEL");
    user.answer("Discard", true);
    // Discarding has to remove the header as well as the line. The check relies on no other
    // document being on PO-MIX.
    EXPECT_FALSE(sql.exists("select from MF_HATransHdr where OrderNo = 'PO-MIX'"));
}

TEST_F(Hours, TheDefaultTypeHoldsOnlyIfItIsAnHoursTypeOfTheLogin) {
    // HAS is honoured, while MP and 0 fall back to Hours. The project field is shown for HAS but
    // not for Hours.
    const struct {
        const char* configured;
        const char* shown;
        bool project;
    } cases[] = {{"HAS", "Hours, approved in turn", true}, {"MP", "Hours", false}, {"0", "Hours", false}};
    for (const auto& [configured, shown, project] : cases) {
        // Set before the browse is opened, so each round starts with its own default.
        configure("MF_TrType", configured);
        ScriptedUser& user = browseAs("CLERK");
        user.press("INSERT");
        EXPECT_EQ(user.text("LOC:TRTYPE"), shown) << configured;
        EXPECT_EQ(user.shown("HAH:PROJECTID"), project) << configured;
    }

    // With no type left for the login there is nothing to fall back on, and OK leads back to the
    // type field.
    db.run("delete from MF_TrTypeUsers where LoginID = 'CLERK'");
    ScriptedUser& user = browseAs("CLERK");
    user.press("INSERT");
    user.type("HAH:ORDERNO", "PO-MIX");
    user.press("OK");
    EXPECT_EQ(user.focus(), "LOC:TRTYPE");
}

TEST_F(Hours, ATypeNumberedByHandKeepsWhatWasTyped) {
    db.run("update MF_TrType set ManualNo = 1 where TrType = 'HAS'");
    ScriptedUser& user = browseAs("CLERK");
    // The type chosen last decides. Ending on Hours discards CARD 17 for a generated number, which
    // leaves it free for the second round, where it is kept.
    for (const char* lastType : {"Hours", "in turn"}) {
        startDocument(user, "in turn");
        user.type("HAH:TRNO", "CARD 17");
        user.choose("LOC:TRTYPE", lastType);
        user.press("OK");
        EXPECT_THAT(user.cell("LIST", "No"),
                    MatchesRegex(lastType == std::string("Hours") ? "HA[0-9]{10}" : "CARD 17"));
    }
}

TEST_F(Hours, ApproversTakeTurnsOnTheTabAndASupervisorsUnapprovalIsLogged) {
    const std::string number = enterDocument(browseAs("CLERK"), "in turn");
    // The same button approves a row or takes its approval back, depending on the row's state. The
    // return type is spelled out because a lambda would otherwise return the user by value; the
    // form is still open, so callers can go on checking it.
    const auto pressOnRowOf = [&](const char* login, const char* approver) -> ScriptedUser& {
        ScriptedUser& user = browseAs(login);
        user.highlight("LIST", "No", number);
        user.press("CHANGE");
        user.highlight("LIST:2", "Approver ID", approver);
        user.press("APPROVE");
        return user;
    };

    pressOnRowOf("MANAGER", "MANAGER").expect("Another user must approve first.");
    ScriptedUser& foreman = pressOnRowOf("FOREMAN", "FOREMAN");
    EXPECT_FALSE(foreman.usable("HAH:LABOR") || foreman.usable("INSERT"));
    // The order and the project stay as the document opened.
    EXPECT_TRUE(foreman.usable("HAH:ORDERNO") && foreman.usable("HAH:PROJECTID"));
    pressOnRowOf("MANAGER", "MANAGER");
    EXPECT_EQ(stored("Approved", number), "1");

    // Approvals are undone in reverse: MANAGER's must go before FOREMAN's.
    pressOnRowOf("ADMIN", "FOREMAN").expect("Another user must unapprove first.");
    pressOnRowOf("ADMIN", "MANAGER");
    ScriptedUser& again = pressOnRowOf("FOREMAN", "FOREMAN");
    EXPECT_TRUE(again.usable("HAH:LABOR"));
    // The form was opened on an approved document, so these two stay locked even after the
    // approval is withdrawn.
    EXPECT_FALSE(again.usable("HAH:ORDERNO") || again.usable("HAH:PROJECTID"));
    // Only ADMIN's undoing of somebody else's approval is logged; the refused try and FOREMAN's
    // own withdrawal are not. The entry begins "Hours Accounting", unlike "Hour Accounting" for
    // the creation.
    EXPECT_THAT(auditOf(number), ElementsAre("Hour Accounting: Supervisor (CLERK) create",
                                             "Hours Accounting: Supervisor (ADMIN) unapproves"));
}

TEST_F(Hours, NobodyUnapprovesOnceTheOrderIsClosed) {
    ScriptedUser& manager = browseAs("MANAGER");
    manager.highlight("LIST", "Order No", "PO-DONE");
    manager.press("CHANGE");
    manager.highlight("LIST:2", "Approver ID", "MANAGER");
    // Closed while the form is already open, so the closure must be noticed when the button is
    // pressed and not only on opening.
    sql.call("MF_ClosePO", "A", "Z", "PO-DONE", "PO-DONE", 1, Date::today(), 0, "MANAGER");

    manager.press("APPROVE");
    EXPECT_EQ(manager.expect("Production Order has been closed||Reopen it first !").caption, "Failed!");
    manager.highlight("LIST:2", "Approver ID", "MANAGER");
    EXPECT_FALSE(manager.usable("APPROVE"));
}

TEST_F(Hours, ANumberGivenWhileTheDocumentIsStillBeingEnteredStands) {
    ScriptedUser& clerk = browseAs("CLERK");
    startDocument(clerk);
    addPacking(clerk);
    // Until it is saved, the document is stored under a provisional number beginning with a colon.
    // Once that has been replaced, OK must not assign another.
    db.run("update MF_HATransHdr set TrNo = 'BY-HAND' where TrNo like ':%'");
    clerk.press("OK");
    EXPECT_EQ(clerk.cell("LIST", "No"), "BY-HAND");
}

} // namespace
} // namespace korva::test
