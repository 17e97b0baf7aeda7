/*
 * Opens the lookups behind the material issue forms and checks which choices the clerk is given
 * and what a pick leaves in the context. offered runs a lookup and closes it again, so a second
 * call shows how the list follows the data and the configuration. Cases that pick an entry open
 * the lookup through call and finish with pick.
 */
#include "issue_line.h"

namespace korva::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

class IssueLookups : public IssueLine {
protected:
    // Leaves with EXIT once the column is copied, so nothing is picked and the lookup does not
    // stay open under the next one.
    std::vector<std::string> offered(const std::function<void()>& lookup, const std::string& column) {
        call(lookup, Request::Select);
        std::vector<std::string> cells = clerk.cells("LIST", column);
        clerk.press("EXIT");
        return cells;
    }
};

TEST_F(IssueLookups, OrdersAreApprovedRunningAndOfTheUsersEntity) {
    const auto orders = [this](int mode, const std::string& workCenter) {
        return offered([=] { SELECTPRODUCTIONORDER_ISSUE(mode, workCenter); }, "No");
    };
    EXPECT_THAT(orders(0, ""), ElementsAre("PO-BAGS", "PO-DONE", "PO-LOTS", "PO-MIX", "PO-POUCH", "PO-PRINT",
                                           "PO-ROLLS", "PO-SACKS", "PO-SHORT"));
    EXPECT_THAT(orders(99, "4"), ElementsAre("PO-ROLLS"));

    // Production orders are still listed once the clerk's PO row is gone, and SV-REPAIR, absent
    // from the first list, appears now that the setting is on.
    db.run("delete from DBA.MF_TrTypeUsers where LoginID = 'CLERK' and TrType = 'PO'");
    configure("MF_AllowIssueMatServOrder", "1");
    EXPECT_THAT(orders(1, "4"), ElementsAre("PO-ROLLS"));
    EXPECT_THAT(orders(99, "1"), ElementsAre("PO-POUCH", "PO-SHORT", "SV-REPAIR"));
}

TEST_F(IssueLookups, AReceiptIsOfferedUntilALiveIssueIsBasedOnIt) {
    const auto receipts = [this] { return offered([] { SELECTRECEIPTFG_ISSUE(99, "5"); }, "No."); };
    const std::string receipt = sql.text("select min(TrNoRcp) from DBA.MF_MCHTransDtl where OrderNo = 'PO-SACKS'");
    EXPECT_THAT(receipts(), Contains(receipt));
    EXPECT_THAT(offered([] { SELECTRECEIPTFG_ISSUE(0, ""); }, "Prod.Order"), Not(Contains("PO-CLOSED")));
    EXPECT_THAT(offered([] { SELECTRECEIPTFG_ISSUE(1, "4"); }, "No."), IsEmpty());

    startIssue("PO-SACKS", Sql("RO_ = 1, InvoiceNo = ?", receipt));
    EXPECT_THAT(receipts(), Not(Contains(receipt)));
    // Voiding the issue releases its receipt, which may then be chosen again.
    sql.value("select DBA.IN_Void('MAIN', pg_temp.SysOf(?), 'CLERK')", issue);
    EXPECT_THAT(receipts(), Contains(receipt));
}

TEST_F(IssueLookups, OperationsAreThoseOfTheOrderOrOfTheReceipt) {
    configure("MF_UseBaseComp2", "1");
    call([] { CHOOSEOPERATIONNO("PO-MIX"); }, Request::Select);
    EXPECT_THAT(clerk.cells("LIST", "Oper. No"), ElementsAre("10", "20"));
    EXPECT_EQ(clerk.columnWidth("LIST", "Base Component 1"), 0);
    EXPECT_GT(clerk.columnWidth("LIST", "Base Component 2"), 0);
    EXPECT_EQ(clerk.cell("LIST", "Base Component 2"), "Matt finish");
    clerk.pick("Oper. No", "20");
    EXPECT_EQ(clerk.context().Glo.OperSys2,
              sql.integer("select Sys2 from DBA.Operation where OrderNo = 'PO-MIX' and OperNo = 20"));

    startIssue("PO-SACKS",
               "RO_ = 1, InvoiceNo = (select min(TrNoRcp) from DBA.MF_MCHTransDtl where OrderNo = 'PO-SACKS')");
    storedLine("PAPER", 1);
    // PO-MIX is passed again, but the current issue now rests on a receipt of PO-SACKS, so the
    // list holds operation 20 of that receipt. Picking from it must leave the issue and line in
    // the context unchanged.
    call([] { CHOOSEOPERATIONNO("PO-MIX"); }, Request::Select);
    EXPECT_THAT(clerk.cells("LIST", "Oper No"), ElementsAre("20"));
    clerk.pick("Item ID", "SACK");
    EXPECT_EQ(clerk.context().INT4.TrNo, issue);
    EXPECT_EQ(clerk.context().INT2.ItemID, "PAPER");
}

TEST_F(IssueLookups, ItemsDependOnTheKindOfIssueAndThePlanningOption) {
    const auto items = [this](int fromPlan, int allowMinus, int asReceipt, int basedOnReceipt = 0) {
        return offered(
            [=] {
                // Set inside the call, so that the values go into the context that is current when
                // the lookup runs.
                Context::current().Glo.UseBOMIssue = fromPlan;
                Context::current().INT4.RO_ = basedOnReceipt;
                CHOSEISSUEITEM(fromPlan, allowMinus, asReceipt);
            },
            "Item ID");
    };
    storedLine("FOIL", 10);
    storedLine("FILM", 200);
    // FILM, with 200 issued, is off the planned list but returns when the issue is based on a
    // receipt.
    EXPECT_THAT(items(1, 0, 0), ElementsAre("FOAM", "GLUE", "INK"));
    EXPECT_THAT(items(1, 0, 0, 1), ElementsAre("FILM", "FOAM", "GLUE", "INK"));

    // FOIL has run out, TRIM has never been in stock, and RESIN lies elsewhere.
    EXPECT_THAT(items(0, 0, 0), AllOf(Contains("CORE"), Not(Contains("FOIL")), Not(Contains("TRIM"))));
    // Allowing minus lets in items without stock, yet not RESIN, whose stock is at another
    // location.
    EXPECT_THAT(items(0, 1, 0), AllOf(IsSupersetOf({"FOIL", "TRIM"}), Not(Contains("RESIN")), Not(Contains("OLDINK"))));
    EXPECT_THAT(items(1, 0, 1), AllOf(Contains("RESIN"), Not(Contains("REPAIR")), Not(Contains("OLDINK"))));
}

} // namespace
} // namespace korva::test
