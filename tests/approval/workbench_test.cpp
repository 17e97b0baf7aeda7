/*
 * Drives the window of pending approvals as a scripted user and compares what it shows with what
 * the database holds. A Tab constant names the controls of one document kind, so the helpers of
 * Workbench work on whichever tab turnTo chose last. Refusals reuses that fixture to spoil one
 * document at a time and expect both approval buttons to refuse it. The other tests cover turns
 * between approvers, searching, ranges, rights, locks held by others and what stays on the panel.
 */
#include "korva/approval.h"
#include "support/plant.h"

namespace korva::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using Action = Input::Action;

// The suffix is appended to the names of the approval buttons, so ":PR" leads to APPROVE:PR and
// APPROVEALL:PR. A null lines means that the tab has no list of lines to check.
struct Tab {
    const char* caption;
    const char* list;
    const char* lines;
    std::string suffix;
    /// What the panel shows of the demo plant's first pending document, and where.
    const char* field;
    const char* text;
    const char* numberColumn = "Transaction No";
};

const Tab kTransfer{"Transfer", "LIST", "LIST:2", "", "INT4:LOCATIONID", "STORE"};
const Tab kReturn{"Return", "LIST", "LIST:2", "", "QZT:DESCRIPTION", "Return to warehouse"};
const Tab kReceipt{"Receipt", "LIST", "LIST:2", "", "QZT:DESCRIPTION", "Finished-goods receipt"};
const Tab kIssue{"Issue", "LIST", "LIST:2", "", "LOC:STDRATECOM", "0.9000"};
const Tab kRequest{"Production Request", "LIST:3", "LIST:7", ":PR", "LOC:ITEMIDPR", "Printed carrier bag"};
const Tab kOrder{"Production Order", "LIST:4", nullptr, ":PO", "LOC:LOCIDPO", "Shop floor"};
const Tab kHours{"Hour Accounting", "LIST:5", "LIST:8", ":HA", "LOC:TRTYPEHA", "Hours"};
const Tab kUsage{"Machine Used", "LIST:6", "LIST:9", ":MCH", "MFM:DESCRIPTION", "Bag machine 2"};
// Overrides the default numberColumn, since this list heads its numbers differently.
const Tab kSheet{"Inspection Sheet",     "LIST:10",     "LIST:11", ":INIIS", "LOC:SUPPNAME",
                 "Polymer Supplies Ltd", "Transaksi No"};

class Workbench : public Plant {
protected:
    // The user member is initialised before this body runs, so the manager is already signed in
    // when the window opens.
    Workbench() { user.open(TPendingApproval); }

    /// Turns to a tab by way of another, so that its list is read anew.
    void turnTo(const Tab& tab) {
        // Tabs are told apart by address, so pass one of the constants and not a copy. A copy of
        // kReturn would be reached by way of Return itself, and the list would not be read anew.
        user.choose("SHEET5", &tab == &kReturn ? "Transfer" : "Return");
        user.choose("SHEET5", tab.caption);
        tab_ = &tab;
    }
    std::vector<std::string> listed() const { return user.cells(tab_->list, tab_->numberColumn); }
    void highlight(const std::string& number) { user.highlight(tab_->list, tab_->numberColumn, number); }
    void approve() { user.press("APPROVE" + tab_->suffix); }
    void approveAll() { user.press("APPROVEALL" + tab_->suffix); }

    // True only once the whole document is approved; markedBy shows the single marks that lead up
    // to it.
    bool approved(const std::string& number) {
        return sql.exists("select from AnyDocument where TrNo = ? and Approved = 1", number);
    }
    /// The logins who have marked their row of a document.
    std::string markedBy(const std::string& number) {
        // Joins the logins in approver order, and comes back empty when nobody has marked the
        // document.
        return sql.text("select string_agg(ApproverID, ' ' order by ApproverNo) from AnyDocument d "
                        "join AnyApproval a using (Kind, SiteID, Sys) where TrNo = ? and a.Approved = 1",
                        number);
    }
    // Creates an issue for order PO-MIX with a single line and returns its transaction number.
    std::string issue(const char* type, const char* item, int quantity) {
        return sql.text("select pg_temp.Line(pg_temp.Document(?, 'PO-MIX'), ?, ?)", type, item, quantity);
    }

    ScriptedUser& user = signIn("MANAGER");

private:
    // Transfer is the tab on show when the window opens, which lets a test call listed before any
    // turnTo.
    const Tab* tab_ = &kTransfer;
};

TEST_F(Workbench, OneAndThenAllOfEachKindAreApproved) {
    EXPECT_EQ(user.caption(), "Pending Transaction Approval for User : MANAGER / Morgan Manager");
    for (const Tab* tab : {&kTransfer, &kReturn, &kReceipt, &kIssue, &kRequest, &kOrder, &kHours, &kUsage, &kSheet}) {
        SCOPED_TRACE(tab->caption);
        turnTo(*tab);
        const std::vector<std::string> pending = listed();
        // Fatal, because the steps below index up to pending[2].
        ASSERT_EQ(pending.size(), 3U);
        EXPECT_EQ(user.text(tab->field), tab->text);
        EXPECT_TRUE(tab->lines == nullptr || !user.control(tab->lines).list->rows.empty());

        // The manager's approver number differs from kind to kind.
        highlight(pending[1]);
        approve();
        EXPECT_EQ(markedBy(pending[1]), "MANAGER");
        // Approving the middle row leaves its neighbours, and the highlight moves on to the row
        // that followed it rather than back to the top.
        EXPECT_THAT(listed(), ElementsAre(pending[0], pending[2]));
        EXPECT_EQ(user.cell(tab->list, tab->numberColumn), pending[2]);

        approveAll();
        for (const std::string& number : pending)
            EXPECT_TRUE(approved(number)) << number;
        EXPECT_THAT(listed(), IsEmpty());
        // With nothing left to approve, the panel, the lines and both buttons must be cleared too,
        // or the user could act on a document that is no longer listed.
        EXPECT_EQ(user.text(tab->field), "");
        EXPECT_FALSE(user.shown("TAB10") || user.shown("TAB:PO2"));
        EXPECT_TRUE(tab->lines == nullptr || user.control(tab->lines).list->rows.empty());
        EXPECT_FALSE(user.usable("APPROVE" + tab->suffix) || user.usable("APPROVEALL" + tab->suffix));
    }
    EXPECT_FALSE(sql.exists("select from MF_MCHTransDtl where trnoHrAC is null")) << "Machine usage makes its hours";
}

// An IM issue needs the foreman's mark before the manager's. It must stay out of the manager's
// list, and out of reach of Approve All, until the foreman has marked it.
TEST_F(Workbench, ASecondApproverSeesADocumentWhenItsTurnHasCome) {
    const std::string number = issue("IM", "FILM", 1);
    turnTo(kIssue);
    EXPECT_THAT(listed(), Not(Contains(number)));
    approveAll();
    // Approve All worked on the rest of the tab, and the issue whose turn had not come got no mark
    // from it.
    EXPECT_EQ(markedBy(number), "");

    ScriptedUser& foreman = signIn("FOREMAN");
    foreman.open(TPendingApproval);
    foreman.choose("SHEET5", "Issue");
    foreman.highlight("LIST", "Transaction No", number);
    foreman.press("APPROVE");
    // One mark out of two does not approve the document.
    EXPECT_FALSE(approved(number));

    // The manager's list was read before the foreman's mark, so the tab is turned to again to pick
    // up the issue.
    turnTo(kIssue);
    highlight(number);
    approve();
    EXPECT_TRUE(approved(number));
    EXPECT_TRUE(sql.exists("select from INTransHdrApproval where Sys = pg_temp.SysOf(?) and ApproverID = 'MANAGER' "
                           "and ApprovedDate = ?",
                           number, Date::today()));
}

struct Spoiled {
    const char* name;
    // A reference keeps the address of the constant, which turnTo compares.
    const Tab& tab;
    /// Spoils the first document of the tab, whose number stands for each "?".
    const char* statement;
    // A part of the expected message, enough to tell this refusal from the others.
    const char* refusal;
};

// PrintToStringParamName builds the test names from this output, so each name must be unique and
// consist of letters, digits and underscores only.
void PrintTo(const Spoiled& spoiled, std::ostream* out) {
    *out << spoiled.name;
}

class Refusals : public Workbench, public testing::WithParamInterface<Spoiled> {};

TEST_P(Refusals, NeitherButtonApproves) {
    const Spoiled& spoiled = GetParam();
    turnTo(spoiled.tab);
    // The first row is highlighted when the tab opens, so approve acts on this document without a
    // call to highlight.
    const std::string number = listed().front();
    // A statement that works on fixed rows has no "?" and is run without a value; the others get
    // the number of the first document.
    db.run(std::string_view(spoiled.statement).find('?') == std::string_view::npos ? Sql(spoiled.statement)
                                                                                   : Sql(spoiled.statement, number));
    approve();
    // The single button warns with the reason itself, while Approve All gathers the reasons under
    // its own caption.
    EXPECT_EQ(user.expect(spoiled.refusal).caption, "Warning");
    approveAll();
    // A partial result is no success: it says what stayed open.
    EXPECT_EQ(user.expect("left open:").caption, "Approve All");
    EXPECT_EQ(markedBy(number), "");
    EXPECT_THAT(listed(), Not(IsEmpty()));
}

// Each entry breaks one rule of one tab and leaves the others as they are. The two on requests
// append '1' to the request number, because an order quotes its request in TrManualRef2 as that
// number followed by a further digit.
INSTANTIATE_TEST_SUITE_P(
    Workbench, Refusals,
    testing::Values(
        Spoiled{"ProvisionalNumber", kTransfer, "update INTransHdr set TrNo = ':77' where TrNo = ?",
                "malformed transaction number"},
        Spoiled{"NoLines", kReturn, "delete from INTransDtl where Sys = pg_temp.SysOf(?)", "detail is empty"},
        Spoiled{"NoQuantity", kTransfer, "update INTransDtl set QT = 0, Qty = 0 where Sys = pg_temp.SysOf(?)",
                "has no quantity"},
        Spoiled{"ExtraField", kReceipt,
                "insert into QZHeaderTransaction (ID, TransCode) values ('HT2', 'Receive FG/Product')",
                "extra fields has not been set"},
        Spoiled{"UnplannedItem", kIssue, "select pg_temp.Line(?, 'CORE', 1)", "not in planning item(s)"},
        Spoiled{"OverPlan", kIssue, "select pg_temp.Line(?, 'PAPER', 200)", "exceeding its planning quantity"},
        Spoiled{"PlannedOrder", kRequest, "update MF_OrderHdr set Status = 1 where TrManualRef2 = ? || '1'",
                "Production Order transaction still in planned position"},
        Spoiled{"PlannedPurchase", kRequest,
                "update MF_OrderHdr set Status = 1, TransCode = 0 where TrManualRef2 = ? || '1'",
                "Purchase Request transaction still in planned position"},
        Spoiled{"PurchaseNotTransferred", kOrder,
                "insert into MF_OrderPurchase (SiteID, Sys, Status) values ('MAIN', pg_temp.SysOf(?), 1)",
                "not transferred"},
        Spoiled{"ClosedOrder", kHours,
                "update MF_OrderHdr set Status = 5, Date_Closed = current_date where TrNo = 'PO-SACKS'",
                "Production Order has been closed"},
        Spoiled{"NoUsageLines", kUsage, "delete from MF_MCHTransDtl where Sys = pg_temp.SysOf(?)", "detail is empty"},
        Spoiled{"NoResult", kSheet, "update INItemInspectSheetDtl set Sample1 = '', Sample2 = ' ' where LaNo = ?",
                "Result for this inspection sheet is empty"},
        Spoiled{"FractionMissing", kSheet, "update INItemInspectSheet set QtyRejected = 5.25 where LaNo = ?",
                "is not equal with total quantity"},
        Spoiled{"PassedLocation", kSheet, "update MF_TrType set QCPassedLocationID = 'QC' where TrType = 'LQC'",
                "QC passed Location ID"},
        Spoiled{"NoTaxRate", kSheet, "delete from QZXRate where XRPeriod = 102", "Exchange Rate is not set"},
        Spoiled{"ShortStock", kSheet, "update INItemInspectSheet set Qty = 505, QtyAccepted = 500 where LaNo = ?",
                "Cannot create Location Transfer due to insufficient stock."}),
    testing::PrintToStringParamName());

// Approve All must take the rows that the locator shows and no others, whatever special characters
// the search holds.
TEST_F(Workbench, ApproveAllTakesExactlyWhatTheLocatorLeaves) {
    struct Search {
        const char* column;
        std::string text;
        std::vector<std::string> references;
    };
    // The day before today, except on the 1st, when it is the day after: the 17th gives the 16th
    // and the 1st gives the 2nd. The date thus stays in the current month.
    const Date otherDay = Date::today() + (Date::today().day() == 1 ? 1 : -1);
    // The order matters, as each search approves what it finds. "%x" would match AX3 as well, but
    // the search before it has already taken that one, so only BX4 is left. "a_" finds A_1 alone
    // although AX3 and A\2 are still waiting, which shows that the underscore is taken literally.
    // Lower case finds upper case, and the blank after the backslash does not count.
    const Search searches[] = {{"Manual Ref.", "a_", {"A_1"}},
                               {"Manual Ref.", "a\\ ", {"A\\2"}},
                               // Three letters after the % are looked up by their pieces, fewer read the list.
                               {"Manual Ref.", "%ax3", {"AX3"}},
                               {"Manual Ref.", "%x", {"BX4"}},
                               {"Manual Ref.", "o'", {"O'5"}},
                               {"Date", otherDay.shown(), {"DATED"}}};
    for (const char* reference : {"A_1", "A\\2", "AX3", "BX4", "O'5", "DATED", "LEFT"})
        db.run("update INTransHdr set TrManualRef = ?, TrDate = ? where TrNo = ?", reference,
               reference == std::string("DATED") ? otherDay : Date::today(), issue("IMQ", "FILM", 1));

    turnTo(kIssue);
    // Counts the unapproved documents of all kinds, so an approval outside the filtered list would
    // show up in the difference.
    const auto waiting = [&] { return sql.integer("select count(*) from AnyDocument where Approved = 0"); };
    for (const Search& search : searches) {
        SCOPED_TRACE(search.text);
        user.clickHeading("LIST", search.column);
        user.type("LOCATOR", search.text);
        EXPECT_THAT(user.cells("LIST", "Manual Ref."), testing::UnorderedElementsAreArray(search.references));
        const int before = waiting();
        approveAll();
        EXPECT_THAT(listed(), IsEmpty());
        // Equality catches both a listed document that was missed and an unlisted one that was
        // approved along with it.
        EXPECT_EQ(before - waiting(), std::ssize(search.references));
    }
    // The mark carries the day of approval even where the document bears another date.
    EXPECT_FALSE(sql.exists("select from INTransHdrApproval a join INTransHdr h using (SiteID, Sys) "
                            "where TrManualRef = 'DATED' and ApprovedDate <> current_date"));
}

TEST_F(Workbench, OnlyDocumentsInTheLoginsRangesAreOffered) {
    const std::string number = issue("IMQ", "FILM", 1);
    HostGlobals& ranges = user.context().GLO;
    // A copy of the untouched ranges, while ranges itself refers to the live globals. Restoring
    // the copy before each narrowing makes sure that only one limit is tested at a time.
    const HostGlobals usual = ranges;
    const std::function<void()> narrowings[] = {[&] { ranges.SiteID1 = "NORTH"; }, [&] { ranges.Entity1 = "TRADE"; },
                                                [&] { ranges.Period2 = 1; }};
    for (const auto& narrow : narrowings) {
        ranges = usual;
        narrow();
        turnTo(kIssue);
        EXPECT_THAT(listed(), IsEmpty());
        turnTo(kSheet);
        // Only the narrowed period may empty this list; with another site or entity the sheets
        // must still be offered.
        EXPECT_EQ(listed().empty(), ranges.Period2 == 1) << "A sheet has a period, but no site or entity";
    }
}

// Reads the stock balance after the approval, so the test proves that the goods moved and not only
// that the sheet was marked.
TEST_F(Workbench, ASheetOfAQcTypeMovesItsAcceptedGoods) {
    turnTo(kSheet);
    approve();
    EXPECT_EQ(
        sql.decimal("select EndQty from INITEMBALANCE where (ItemID, LocationID, PeriodID) = ('RESIN', 'STORE', 2)"),
        95);
}

TEST_F(Workbench, AShortBackflushIsToldOfAndTheUsersNoteStays) {
    // Gives machine usage an approval set in which the foreman comes before the manager, so that a
    // first and a final approval can be told apart.
    db.run("update MF_TrType set ApprovalSetID = 'SEQ' where TrType = 'MP'");
    const std::string number = sql.text("select pg_temp.Usage('PRN1', '1', 'PO-SHORT', 10, 1000, 0, 0, 60, 0)");
    db.run("update MF_MCHTransHdr set FooterNote = '2 * 500 run' where TrNo = ?", number);
    const auto note = [&] { return sql.text("select FooterNote from MF_MCHTransHdr where TrNo = ?", number); };

    ScriptedUser& foreman = signIn("FOREMAN");
    foreman.open(TPendingApproval);
    foreman.choose("SHEET5", kUsage.caption);
    foreman.highlight(kUsage.list, "Transaction No", number);
    foreman.press("APPROVE:MCH");
    // The first of the two approvals must leave the note alone.
    EXPECT_EQ(note(), "2 * 500 run");

    turnTo(kUsage);
    highlight(number);
    approve();
    // The shortage is reported but does not stop the approval, which the next check confirms.
    user.expect("insufficient quantity for backflush");
    EXPECT_TRUE(approved(number));
    // The remark is added behind the user's text. That text holds an asterisk of its own, so
    // looking for the first asterisk to find the remark would cut the note short.
    EXPECT_THAT(note(), testing::StartsWith("2 * 500 run *BACKFLUSH"));
}

TEST_F(Workbench, ARequestWaitsForItsOrders) {
    // Leaves REQ-WAIT1 without an order that quotes it, which leads to the "not exists" refusal.
    db.run("update MF_OrderHdr set TrManualRef2 = '' where TrNo = 'PO-WAIT1'");
    // REQ-WAIT2 followed by 1 makes REQ-WAIT21, so the planned order PO-PLAN now counts as one of
    // that request's orders and holds it back.
    db.run("update MF_OrderHdr set TrManualRef2 = 'REQ-WAIT21' where TrNo = 'PO-PLAN'");
    turnTo(kRequest);
    for (const char* request : {"REQ-WAIT1", "REQ-WAIT2"}) {
        highlight(request);
        EXPECT_FALSE(user.usable("APPROVE:PR")) << request;
    }
    approveAll();
    // The heading gives the total and each "|" starts a new line with a reason and its document.
    // Both lines begin with 1, so that figure is not a running number.
    EXPECT_EQ(user.expect("2 documents were left open:").text,
              "2 documents were left open:"
              "|1: Access denied ! Production Order not exists (REQ-WAIT1)"
              "|1: Cannot approve transaction, because one or more related Production Order transaction still in "
              "planned position (REQ-WAIT2)");
    EXPECT_THAT(listed(), ElementsAre("REQ-WAIT1", "REQ-WAIT2"));
}

// A locked document must not stop the run: those before and after it are approved, and the locked
// one is named.
TEST_F(Workbench, ApproveAllGoesRoundWhatAnotherUserHoldsAndNamesIt) {
    turnTo(kUsage);
    const std::vector<std::string> pending = listed();
    ASSERT_EQ(pending.size(), 3U);
    {
        // Another user holds the middle one, as a form does while the foreman works on it.
        Transaction holding(db);
        // Takes a row lock that lasts as long as holding does. The inner block ends it, which is
        // why the second Approve All succeeds.
        db.run("select from MF_MCHTransHdr where TrNo = ? for no key update", pending[1]);
        approveAll();
        EXPECT_EQ(user.expect("left open:").text,
                  "1 document was left open:|1: Another user holds this record. Please try again in a moment. (" +
                      pending[1] + ")");
        EXPECT_THAT(listed(), ElementsAre(pending[1]));
        EXPECT_TRUE(approved(pending[0]) && approved(pending[2]));
    }
    approveAll();
    EXPECT_THAT(listed(), IsEmpty());
    EXPECT_TRUE(approved(pending[1]));
}

TEST_F(Workbench, APostedRequestThatWaitsKeepsThePanelThoughTheListLeavesItOut) {
    db.run("update MF_PRTransHdr set Posted = 1 where TrNo = 'REQ-WAIT1'");
    turnTo(kRequest);
    // The posted request is left out of the list but remains unapproved, so it still waits after
    // this run.
    approveAll();
    EXPECT_THAT(listed(), IsEmpty());
    // "0.0000" is the quantity of a request that is still loaded, whereas the empty text at the
    // end of the test means that no document is left on the panel.
    EXPECT_EQ(user.text("PRH:QT"), "0.0000");
    EXPECT_FALSE(user.usable("APPROVE:PR") || user.usable("APPROVEALL:PR"));

    db.run("update MF_PRTransHdr set Posted = 0 where TrNo = 'REQ-WAIT1'");
    turnTo(kRequest);
    approveAll();
    EXPECT_THAT(listed(), IsEmpty());
    EXPECT_EQ(user.text("PRH:QT"), "");
}

// The fuller document is highlighted first and the plainer one second, so a field that is not
// cleared in between would still show the first one's value.
TEST_F(Workbench, NothingOfThePreviousDocumentStaysOnThePanel) {
    const std::string plain = issue("IMQ", "FILM", 1);
    const std::string other = issue("IMQ", "FILM", 1);
    db.run("update INTransHdr set ProjectID = 'EXPORT' where TrNo = ?", other);
    // Without a tax period there is no tax rate to look up, so the rate and its type must turn
    // blank rather than keep 0.9000.
    db.run("update INTransHdr set XRPeriodTax = null where TrNo = ?", plain);
    turnTo(kIssue);
    highlight(other);
    EXPECT_EQ(user.text("QZP2:DESCRIPTION"), "Export range");
    EXPECT_EQ(user.text("LOC:STDRATETAX"), "0.9000");
    highlight(plain);
    EXPECT_FALSE(user.shown("TAB:3"));
    EXPECT_EQ(user.text("LOC:STDRATETAX"), "");
    EXPECT_EQ(user.text("PTAX:XRTYPE"), "");
}

TEST_F(Workbench, TransfersShowTheirCostAndOnlyTheirLinesForAnOperation) {
    // Adds a FILM line that belongs to no operation; the list of lines must go on showing PAPER
    // alone.
    db.run("select pg_temp.Line(?, 'FILM', 4)", listed().front());
    turnTo(kTransfer);
    EXPECT_THAT(user.cells("LIST:2", "Item ID"), ElementsAre("PAPER"));
    EXPECT_EQ(user.text("VSU:COGS1"), "110.00");
    // A width of 0 hides the price column for transfers. Receipts share the same list control, so
    // turning to them has to bring the width back.
    EXPECT_EQ(user.columnWidth("LIST:2", "Unit Price"), 0);

    turnTo(kReceipt);
    EXPECT_FALSE(user.shown("VSU:COGS1") || user.shown("INT4:LOCATIONID2"));
    EXPECT_EQ(user.columnWidth("LIST:2", "Unit Price"), 75);
}

TEST_F(Workbench, TheButtonsNeedTheirRightsAndAnOpenPeriod) {
    turnTo(kRequest);
    grant("MANAGER", "TINApproval", 0b1001);
    // The window looks at rights again when it is activated, so the new grant takes effect only
    // after this key.
    user.key(Action::Activated);
    EXPECT_TRUE(user.usable("APPROVE:PR"));
    EXPECT_FALSE(user.usable("APPROVEALL:PR"));

    // Closed while the button was on offer.
    db.run("update QZPeriod set Status = 3 where PeriodID = 2");
    // The button is still enabled because nothing has activated the window since the period
    // closed. The press itself has to check the period, and all three requests stay in the list.
    approve();
    EXPECT_EQ(listed().size(), 3U);
    EXPECT_FALSE(user.usable("APPROVE:PR"));

    user.context().GLO.CurrentPeriod = 99;
    user.key(Action::Activated);
    EXPECT_FALSE(user.usable("APPROVE:PR"));
}

// The list was read before the document became void, so the refusal depends on a fresh look at the
// record when the button is pressed.
TEST_F(Workbench, ADocumentVoidedMeanwhileIsRefusedAndLeavesTheList) {
    const std::string number = listed().front();
    db.run("update INTransHdr set Void_ = 1 where TrNo = ?", number);
    approve();
    user.expect("is void");
    EXPECT_THAT(listed(), Not(Contains(number)));
}

} // namespace
} // namespace korva::test
