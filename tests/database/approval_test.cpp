/*
 * Tests how documents are approved in the database: who may mark a row and in which turn, which
 * approvers a document is given, which rules hold it back, and what the bulk routines approve or
 * leave. The tests prepare documents and rules through db, act as a named login, and compare the
 * name of the refusal or the state read back afterwards. Steps within a test build on each other,
 * since documents, rules and stock stay changed until a later statement changes them again.
 */
#include "books.h"

#include <fmt/core.h>

namespace korva::test {
namespace {

class Approval : public Books {
protected:
    /// Gives PO-MIX room for as much film as a case needs: a login's mark is held to the plan.
    void planPlenty() {
        db.run("update MF_OrderDtlMat set Qty_est = 100000 where ItemID = 'FILM' "
               "and Sys2 in (select Sys2 from Operation where OrderNo = 'PO-MIX')");
    }
    std::string approved(const std::string& number) {
        return show("select Approved from AnyDocument where TrNo = ?", number);
    }
    // Counts offered documents of one kind that are unapproved and on which the manager's own row
    // is still unmarked. One that the manager has marked and that waits for somebody else is not
    // counted.
    std::string waiting(const char* kind) {
        return show("select count(*) from AnyDocument d join AnyApproval a using (Kind, SiteID, Sys) where Kind = ? "
                    "and Offered and d.Approved = 0 and a.Approved = 0 and ApproverID = 'MANAGER'",
                    kind);
    }
    // The routine, locator and marks are spliced in as SQL text, not bound as values. A locator
    // therefore brings its own quotes and the marks their leading comma: ", 20, 0" makes the call
    // end in "current_date, '', 1 , 20, 0)".
    void approveAll(const char* routine, const char* locator = "'', 1", const char* marks = "") {
        as("MANAGER").run("select ?('MAIN', 'MAIN', 'PACK', 'PACK', 2, 2, 'MANAGER', current_date, ? ?)", Sql(routine),
                          Sql(locator), Sql(marks));
    }
};

TEST_F(Approval, FollowsItsSet) {
    struct Step {
        const char* login;
        int mark;
        const char* outcome; ///< The refusal, or else the header's Approved afterwards.
    };
    // Steps run in order on one document. In "partial" two marks are enough: ADMIN gives 0, CLERK
    // 1, FOREMAN is a third, CLERK's withdrawal still leaves two and so 1, and ADMIN's leaves one
    // and so 0. In "sequential" marks are withdrawn in reverse, the manager's before the
    // foreman's.
    const struct {
        const char *what, *type, *rule, *kilograms;
        std::vector<Step> steps;
    } cases[] = {
        {"plain", "IM", "Sequential = 0", "1", {{"MANAGER", 1, "0"}, {"FOREMAN", 1, "1"}, {"FOREMAN", 0, "0"}}},
        {"sequential",
         "IM",
         "Sequential = 1",
         "1",
         {{"MANAGER", 1, "NotInTurn"},
          {"FOREMAN", 1, "0"},
          {"MANAGER", 1, "1"},
          {"FOREMAN", 0, "NotInTurn"},
          {"MANAGER", 0, "0"},
          {"FOREMAN", 0, "0"}}},
        {"group",
         "IMG",
         "Partial = 0",
         "1",
         {{"ADMIN", 1, "NotInTurn"},
          {"FOREMAN", 1, "0"},
          {"ADMIN", 1, "1"},
          {"FOREMAN", 0, "NotInTurn"},
          {"ADMIN", 0, "0"},
          {"CLERK", 1, "0"}}},
        {"partial group",
         "IMG",
         "Partial = 1, Minimal = 3",
         "1",
         {{"CLERK", 1, "0"}, {"MANAGER", 1, "0"}, {"ADMIN", 1, "1"}}},
        {"partial",
         "IMQ",
         "Minimal = 2",
         "1",
         {{"ADMIN", 1, "0"}, {"CLERK", 1, "1"}, {"FOREMAN", 1, "1"}, {"CLERK", 0, "1"}, {"ADMIN", 0, "0"}}},
        {"below the threshold", "IMA", "Minimal = 0", "399.9999", {{"FOREMAN", 1, "1"}}},
        {"at the threshold", "IMA", "Minimal = 0", "400", {{"FOREMAN", 1, "0"}, {"MANAGER", 1, "1"}}},
    };
    planPlenty();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // A rule stays in force for the cases after it, so the order of the table counts: "partial
        // group" has to turn Partial on again after "group" turned it off.
        db.run(
            "update QZAPPROVALSETDTL set ? where ApprovalSetID = (select ApprovalSetID from QZTRTYPE where TrType = ?)",
            Sql(each.rule), each.type);
        const std::string number = enter("Line", enter("Document", each.type, "PO-MIX"), "FILM", each.kilograms);
        for (const Step& step : each.steps) {
            const std::string refused = refusal(as(step.login), mark(number, step.login, step.mark));
            EXPECT_EQ(refused.empty() ? approved(number) : refused, step.outcome) << step.login << " " << step.mark;
        }
        // Clears whatever marks the steps left, all rows at once: "plain", for one, ends with the
        // manager's row still marked.
        db.run("update INTransHdrApproval set Approved = 0 where Sys = ?", sys(number));
    }
    // The plant's own documents were approved under the set as it was.
    db.run("update QZAPPROVALSETDTL set Minimal = 1 where ApprovalSetID = 'ANY'");
}

TEST_F(Approval, RowsAreReplacedUntilOneIsApproved) {
    planPlenty();
    const std::string number = enter("Line", enter("Document", "IMA", "PO-MIX"), "FILM", 400);
    // The window names a type and a total; the stored header's own count.
    const auto ask = [&](Connection& login, const char* type) {
        return refusal(login, on("INCreate_INTransHdr_Approval", number, type, 0));
    };
    const auto approvers = [&] {
        return show("select ApproverID from INTransHdrApproval where Sys = ? order by ApproverNo", sys(number));
    };
    EXPECT_EQ(ask(as("CLERK"), "SH"), "");
    EXPECT_EQ(approvers(), "FOREMAN, MANAGER") << "neither another type nor understating the total spares an approver";
    EXPECT_EQ(ask(as("VIEWER"), "IMA"), "NoRight");
    as("FOREMAN").run(mark(number, "FOREMAN"));
    EXPECT_EQ(show(on("GetDetailApproved", number, "IN")), "1");
    // A single mark is enough to fix the rows: the clerk's call was accepted before the foreman
    // marked, and now it is refused and the approvers stay as they were.
    EXPECT_EQ(ask(as("CLERK"), "IMP"), "HasApproval");
    EXPECT_EQ(approvers(), "FOREMAN, MANAGER");

    // No set, no rows.
    const std::string unset = enter("Line", enter("Document", "IMA", "PO-MIX"), "FILM", 1);
    // The document was entered while its type still had a set, so the count of 0 is that of asking
    // after the set is gone.
    db.run("update QZTRTYPE set ApprovalSetID = null where TrType = 'IMA'");
    as("CLERK").run(on("INCreate_INTransHdr_Approval", unset, "IMA", 0));
    EXPECT_EQ(show("select count(*) from INTransHdrApproval where Sys = ?", sys(unset)), "0");
    EXPECT_EQ(show(on("GetPK_Approval", unset, "IN")), "0");
}

TEST_F(Approval, NeedsALiveDocumentWithAFinalNumber) {
    const std::string number = issue("PO-MIX", "FILM", "1");
    // Built before the document is renumbered, because mark() looks up Sys by number at once. The
    // same statement can then be run again after the number has become ':7'.
    const Sql approve = mark(number, "CLERK");
    db.run("update INTransHdr set TrNo = ':7' where TrNo = ?", number);
    EXPECT_EQ(refusal(as("CLERK"), approve), "Provisional");
    // The number is still ':7' here, so the answer changing from Provisional to Void shows that
    // being void is reported ahead of a provisional number.
    db.run(on("IN_Void", ":7", "CLERK"));
    EXPECT_EQ(refusal(as("CLERK"), approve), "Void");

    const std::string posted = enter("Mark", issue("PO-MIX", "FILM", "1"), "CLERK");
    db.run(on("MF_Posting", posted, "DAILY"));
    // Once posted, neither withdrawing a mark nor adding another approver's is possible.
    EXPECT_EQ(refusal(as("CLERK"), mark(posted, "CLERK", 0)), "Posted");
    EXPECT_EQ(refusal(as("MANAGER"), mark(posted, "MANAGER")), "Posted");
}

// Each way of approving asks the rules of its own window: the forms put the focus on an empty required extra field and
// their immediate approval does not ask for it again, a receipt counts only the lines that receive, an inspection no
// quantity, and the workbench excuses a manual calculation and asks for the extra fields last.
TEST_F(Approval, EachWayAsksTheRulesOfItsWindow) {
    const std::string number = issue("PO-MIX", "FILM", "1");
    db.run("update INTransDtl set QT = 0 where Sys = ?", sys(number));
    // From here on an issue needs its extra field String2, which stays empty until it is set to
    // 'FOOD' below.
    db.run("insert into QZHeaderTransaction values ('HT2', 'Issue Material')");
    struct Case {
        const char* path;
        const char* kindName;
        const char* fault;
    };
    const auto check = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} {}", c.path, c.kindName));
            // Reason and Field come back as one text with "-" for NULL, so "- -" means no fault.
            // An empty kind name is passed as NULL.
            EXPECT_EQ(show("select Reason, Field from ApprovalFault('IN', 'MAIN', ?, ?, nullif(?, ''))", sys(number),
                           c.path, c.kindName),
                      c.fault);
        }
    };
    // The document has two faults at once, no quantity and an empty extra field, so each answer
    // tells which rule that path asks first, or that it asks neither.
    check({{"Workbench", "", "LineWithoutQuantity -"},
           {"Browse", "Issue Material", "ExtraFieldEmpty -"},
           {"Form", "Issue Material", "ExtraFieldEmpty String2"},
           {"Immediate", "Issue Material", "LineWithoutQuantity -"},
           {"Form", "Receive FG/Product", "- -"},
           {"Immediate", "Inspection Receive FG/Product", "- -"}});
    db.run("update INTransHdr set ManualCalc_ = 1 where Sys = ?", sys(number));
    check({{"Workbench", "", "ExtraFieldEmpty -"}});

    // Beyond the plan, which an approver may excuse on the form only, and only with a reason.
    db.run("update INTransHdr set ManualCalc_ = 0, String2 = 'FOOD' where Sys = ?", sys(number));
    db.run("update INTransDtl set QT = 300 where Sys = ?", sys(number));
    check({{"Workbench", "", "OverPlan -"},
           {"Browse", "Issue Material", "OverPlan -"},
           {"Form", "Issue Material", "OverPlan -"}});
    db.run("update INTransHdr set QtyException = 1 where Sys = ?", sys(number));
    check({{"Form", "Issue Material", "OverPlanWithoutReason QtyExceptReason"},
           {"Browse", "Issue Material", "OverPlan -"}});
    db.run("update INTransHdr set QtyExceptReason = 'Web break' where Sys = ?", sys(number));
    check({{"Form", "Issue Material", "- -"}});
}

TEST_F(Approval, AllClearsEachKindButForWhatApproveWouldRefuse) {
    // These four changes each prepare a document for one of the bulk routines below to leave: a
    // transfer without quantity, an order with a purchase, a request and an hours document without
    // lines. They have to come before the first routine runs.
    db.run("update INTransDtl set QT = 0 where Sys = (select min(Sys) from INTransHdr where TrType = 'TR')");
    db.run("insert into MF_OrderPurchase values ('MAIN', ?, 1, 1)", sys("PO-WAIT1"));
    db.run("update MF_OrderHdr set TrManualRef2 = 'REQ-WAIT21' where TrNo = 'PO-PLAN'");
    db.run("delete from MF_HATransDtl where Sys = (select max(Sys) from MF_HATransHdr)");

    approveAll("MF_IN_ApproveAll", "'', 1", ", 20, 0");
    EXPECT_EQ(
        show("select TrType, count(*) from INTransHdr where TransCode = 20 and Approved = 0 group by 1 order by 1"),
        "RT 3, TR 1");
    approveAll("MF_IN_ApproveAll", "'', 1", ", 6, 0");
    EXPECT_EQ(show("select TrType from INTransHdr where TransCode = 6 and Mf = 1 and Approved = 0"), "IM")
        << "it is the foreman's turn";
    approveAll("MF_PO_ApproveAll");
    approveAll("MF_PR_ApproveAll");
    EXPECT_EQ(show("select TrNo from AnyDocument where TrNo like '%WAIT%' and Approved = 0 order by 1"),
              "PO-WAIT1, REQ-WAIT2");
    approveAll("MF_HA_ApproveAll");
    EXPECT_EQ(waiting("MFH"), "1");
    // Runs after the hours were approved, and the order matters to the counts: approving machine
    // usage adds hours documents that wait for the manager in turn, so the count of MFH goes from
    // 1 to 4.
    approveAll("MF_MCH_ApproveAll");
    EXPECT_EQ(waiting("MFM"), "0");
    EXPECT_EQ(waiting("MFH"), "4") << "machine usage makes its hours wherever it is approved";
}

TEST_F(Approval, AllGoesOnAfterTheLastDocumentOfAStretchAndSaysWhatItLeft) {
    db.run("insert into MF_OrderPurchase values ('MAIN', ?, 1, 1)", sys("PO-WAIT1"));
    const int waitingBefore = std::stoi(waiting("MFO"));
    // One document a stretch, each its own transaction, until a stretch comes back short.
    Value afterSite;
    Value afterSys;
    std::vector<std::string> taken;
    // Allows one round more than there are documents, as the last is expected to come back empty.
    // If the routine took a document up again, the loop would still end, with one entry too many
    // for the count checked below.
    for (int stretch = 0; stretch <= waitingBefore; ++stretch) {
        const Rows rows = as("MANAGER").run(
            "select SiteID, Sys, TrNo, Refusal from MF_PO_ApproveAll('MAIN', 'MAIN', 'PACK', 'PACK', 2, 2, 'MANAGER', "
            "current_date, '', 1, ?, ?, 1)",
            afterSite, afterSys);
        ASSERT_LE(rows.size(), 1);
        if (rows.empty())
            break;
        taken.push_back(rows.at(0, 2).text() + ": " + rows.at(0, 3).text());
        // The next stretch starts after this document, whether it was approved or refused. Without
        // that, PO-WAIT1, which is refused and goes on waiting, would be offered again.
        afterSite = rows.at(0, 0);
        afterSys = rows.at(0, 1);
    }
    EXPECT_THAT(taken, testing::Contains("PO-WAIT1: Access denied !|there are Purchase Transaction(s) of this Order "
                                         "not transferred "));
    EXPECT_EQ(std::ssize(taken), waitingBefore) << "each document is taken up once";
    EXPECT_EQ(waiting("MFO"), "1");
}

TEST_F(Approval, AllKeepsToTheLocator) {
    // The underscore stands for itself here. As a wildcard of LIKE it would match the hyphen of
    // PO-WAIT1 and its neighbours, and the count below would not stay at 3. Letter case is
    // ignored, as 'po-wait2%' shows further down.
    approveAll("MF_PO_ApproveAll", "'po_wait%', 2");
    // Written out because approveAll() passes the current date and this call needs another.
    as("MANAGER").run(
        "select MF_PO_ApproveAll('MAIN', 'MAIN', 'PACK', 'PACK', 2, 2, 'MANAGER', '2001-01-01', '1%', 1)");
    EXPECT_EQ(waiting("MFO"), "3");
    approveAll("MF_PO_ApproveAll", "'po-wait2%', 2");
    approveAll("MF_PO_ApproveAll", "'%t3', 3");
    // An order that was not approved has no date, so its comparison is NULL and shows as "-"
    // rather than "f".
    EXPECT_EQ(
        show("select TrNo, ApprovedDate = current_date from MF_OrderHdr join MF_OrderHdrApproval using (SiteID, Sys) "
             "where TrNo like 'PO-WAIT%' order by 1"),
        "PO-WAIT1 -, PO-WAIT2 t, PO-WAIT3 t");
}

TEST_F(Approval, OfASheetReleasesItsGoodsOrFailsForWantOfStock) {
    // SHEET-2 is made too large for what SHEET-1 leaves: QC holds 300, SHEET-1 moves 95 to the
    // store, and the remaining 205 do not cover 245. Out of the full 300 it would have fitted.
    db.run("update INItemInspectSheet set Qty = 250, QtyAccepted = 245 where LaNo = 'SHEET-2'");
    as("MANAGER").run("select MF_INIIS_ApproveAll(2, 2, 'MANAGER', current_date, '', 1)");
    EXPECT_EQ(show("select Approved from INItemInspectSheet order by LaNo"), "1, 0, 1");
    EXPECT_EQ(stock("RESIN", "QC") + " " + stock("RESIN", "STORE"), "205 95");
    // The bulk routine passed over the sheet and approved the others; marking the same row
    // directly brings out the reason.
    EXPECT_EQ(refusal(as("MANAGER"), "update INItemInspectSheetApproval set Approved = 1 where LaNo = 'SHEET-2'"),
              "ShortStock");

    // Withdrawing the approval takes the goods back: 205 + 95 = 300.
    as("MANAGER").run("update INItemInspectSheetApproval set Approved = 0 where LaNo = 'SHEET-1'");
    EXPECT_EQ(stock("RESIN", "QC"), "300");
}

} // namespace
} // namespace korva::test
