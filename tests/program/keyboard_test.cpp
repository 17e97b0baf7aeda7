#include "support/plant.h"
#include "workstation.h"

#include <fmt/core.h>

namespace korva::test {
namespace {

using namespace std::chrono_literals;

class Keyboard : public Plant {
protected:
    static constexpr const char* kNewIssue = "{alt+d}i{Insert}";

    /// The keys for the header of an issue, from its date on. The shift is picked from its lookup.
    static std::string header(const std::string& reference) {
        return "{Tab}{Tab}PO-BAGS{Tab}" + reference + "{Tab}{F4}{Down}{Return}";
    }

    /// The last key answers the warning that the order has made nothing yet to need the material.
    static std::string line(const std::string& item, const std::string& quantity, const std::string& remark) {
        return fmt::format("{{alt+n}}10{{Tab}}{{alt+t}}{}{{Tab}}{{alt+u}}{}{{alt+r}}{}{{Return}}{{Return}}", item,
                           quantity, remark);
    }

    /// Shift and lines of the completed issue with this reference, once there is one.
    std::string awaitIssue(const std::string& reference) {
        std::string issue;
        EXPECT_TRUE(eventually([&] {
            issue =
                sql.text("select h.CustSellTo || string_agg(format(' %s %s %s', ItemID, trim_scale(QT), d.Remarks), "
                         "'' order by LineNo) from INTransHdr h join INTransDtl d using (SiteID, Sys) "
                         "where h.TrManualRef = ? and h.TrNo not like ':%' group by h.CustSellTo",
                         reference);
            return !issue.empty();
        })) << reference;
        return issue;
    }

    int unfinishedIssues() { return sql.integer("select count(*) from INTransHdr where TrNo like ':%'"); }

    Workstation station{plant.conninfo(), "CLERK"};
};

// Without pauses, all keys arrive before the first window does. With short ones, they fall between windows that open
// and close.
TEST_F(Keyboard, AWholeIssueTypedBlindLosesNoKey) {
    for (const auto perKey : {0ms, 4ms, 15ms}) {
        const std::string reference = fmt::format("BLIND-{}", perKey.count());
        station.type(kNewIssue + header(reference) + line("FILM", "12.5", "O'Neil's 100% roll") + "{alt+n}{Escape}" +
                         line("INK", "300", "The quick brown fox") + "{Return}",
                     perKey);
        ASSERT_EQ(awaitIssue(reference), "2 FILM 12.5 O'Neil's 100% roll INK 300 The quick brown fox");
        station.awaitWindow("Issue Material");
        station.type("{Escape}");
        station.awaitWindow("KORVA");
    }
}

TEST_F(Keyboard, OneChainWorksOnWhileAnotherWaitsAndQuittingAsksAboutTheOpenForm) {
    const int unfinished = unfinishedIssues();
    station.type(kNewIssue + header("FIRST") + "{alt+n}99{Tab}");
    station.awaitWindow("Material Issue");

    station.switchTo("KORVA");
    station.type(kNewIssue + header("SECOND") + line("FILM", "2", "second") + "{Return}");
    EXPECT_EQ(awaitIssue("SECOND"), "2 FILM 2 second");
    station.awaitWindow("Issue Material");

    station.switchTo("KORVA");
    station.type("{ctrl+q}");
    station.awaitWindow("Quit KORVA");
    station.type("{Return}");
    station.awaitWindow("KORVA");
    station.switchTo("Material Issue");
    station.type("{Return}10{Tab}{alt+t}FILM{Tab}{alt+u}1{alt+r}fir");
    station.awaitWindow("Record Will Be Added");
    station.switchTo("KORVA");
    station.switchTo("Record Will Be Added");
    station.type("st{Return}{Return}{Return}");
    EXPECT_EQ(awaitIssue("FIRST"), "2 FILM 1 first");
    station.awaitWindow("Issue Material");

    station.type("{Insert}" + header("DROPPED") + "{alt+n}");
    station.awaitWindow("Record Will Be Added");
    station.switchTo("KORVA");
    station.type("{ctrl+q}");
    station.awaitWindow("Quit KORVA");
    station.type("y");
    EXPECT_EQ(station.awaitExit(), 0);
    EXPECT_EQ(unfinishedIssues(), unfinished);
}

// The tiles stand in columns of different lengths. An arrow goes to the tile that lies that way on the screen.
TEST(Menu, ArrowsMoveAcrossTheTilesAsTheyLie) {
    const PlantCopy plant;
    Workstation station(plant.conninfo(), "ADMIN");
    // Machine Usage, Batch Posting, Batch Unposting, Order Actual Cost, and down to the foot of the third column; then
    // left to the foot of the shorter second.
    station.type("{Down}{Right}{Down}{Right}{Down}{Down}{Down}{Left}{Return}");
    station.awaitWindow("MF Unpost from GL");
}

} // namespace
} // namespace korva::test
