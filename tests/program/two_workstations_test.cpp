#include "support/plant.h"
#include "workstation.h"

namespace korva::test {
namespace {

/// A clerk and a foreman at workstations of their own, on the receipts of one order.
class TwoWorkstations : public Plant {
protected:
    void await(const Sql& question, const std::string& expected) {
        std::string answer;
        if (!eventually([&] { return (answer = sql.text(question)) == expected; }))
            throw std::runtime_error("Waited for \"" + expected + "\", but the books say \"" + answer + "\"");
    }
    /// Opens the last receipt of the browse for change.
    static void openReceipt(Workstation& station) { station.type("{End}{alt+c}"); }

    /// The last receipt of the browse, sorted by date: 200 sacks that machine usage has made.
    const std::string sacks = sql.text("select TrNo from INTransHdr where TransCode = 5 order by TrDate desc, Sys desc "
                                       "limit 1");
    Workstation clerk{plant.conninfo(), "CLERK"};
    Workstation foreman{plant.conninfo(), "FOREMAN"};
};

TEST_F(TwoWorkstations, AnOpenReceiptHoldsUpOnlyItselfAndGoesWithItsWorkstation) {
    const Sql sacksReceived("select trim_scale(QT)::text from INTransDtl join INTransHdr using (SiteID, Sys) "
                            "where TrNo = ?",
                            sacks);
    const Sql paperIssued("select trim_scale(Qty_act)::text from PlannedMaterial where OrderNo = 'PO-SACKS'");
    const std::string paperBefore = sql.text(paperIssued);

    // The clerk changes the receipt's line, and leaves the receipt open.
    clerk.type("{alt+d}r");
    clerk.awaitWindow("Receive FG/Product");
    openReceipt(clerk);
    clerk.awaitWindow("Receipt - ");
    clerk.type("{alt+c}");
    clerk.awaitWindow("Record Will Be Changed");
    clerk.type("{alt+q}190{Return}");
    clerk.awaitWindow("Receipt - ");
    clerk.screenshot("1-clerk-holds-the-receipt");

    // Meanwhile the foreman issues paper to the same order, without waiting.
    foreman.type("{alt+d}i{Insert}{alt+o}PO-SACKS{alt+s}1");
    foreman.type("{alt+n}{alt+o}10{alt+t}PAPER{alt+u}5{Return}");
    await(paperIssued, sql.text("select trim_scale(? + 5)::text", Sql(paperBefore)));
    foreman.screenshot("2-foreman-issues-paper-meanwhile");
    foreman.type("{ctrl+Return}");
    await("select count(*)::text from INTransHdr where OrderNo = 'PO-SACKS' and TrNo like 'IM%' "
          "and Added_by = 'FOREMAN'",
          "1");
    foreman.awaitWindow("Issue Material");
    foreman.type("{Escape}");
    foreman.awaitWindow("KORVA");

    // Coming to the receipt, the foreman is told at once who has it, and may only look at it.
    foreman.type("{alt+d}r");
    foreman.awaitWindow("Receive FG/Product");
    openReceipt(foreman);
    foreman.awaitWindow("Warning");
    foreman.screenshot("3-foreman-is-told-who-has-it");
    foreman.type("{Return}");
    foreman.awaitWindow("View Record");
    foreman.screenshot("4-foreman-sees-it-as-it-stands");
    foreman.type("{Escape}");
    foreman.awaitWindow("Receive FG/Product");

    // The clerk's workstation dies. The receipt is as it was, and the foreman can change it at once.
    clerk.kill();
    await(sacksReceived, "200");
    openReceipt(foreman);
    foreman.awaitWindow("Receipt - Record Will Be Changed");
    foreman.type("{alt+c}");
    foreman.awaitWindow("Record Will Be Changed");
    foreman.type("{alt+q}210{Return}");
    foreman.awaitWindow("Receipt - ");
    foreman.screenshot("5-foreman-changes-it-once-the-clerk-is-gone");
    foreman.type("{ctrl+Return}");
    await(sacksReceived, "210");
}

} // namespace
} // namespace korva::test
