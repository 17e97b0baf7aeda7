/*
 * Checks the two label browses, one opened from the menu and one for a single line, for what they
 * list, which print buttons they offer, what is printed and what may be deleted. The constructor
 * gives one line five labels that differ in number, process and entity, and the cases pick them
 * out by roll number. Changed rights reach an open browse with the Activated event.
 */
#include "labels_fixture.h"

namespace korva::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAre;

class LabelBrowses : public Labels {
protected:
    // line is declared further down, but members are initialised before the constructor body runs,
    // so its Sys is ready here. The star supplies EntityID, NoRollJadi and Process from the rows
    // of values, and the 1 after it is QtyResult.
    LabelBrowses() {
        db.run("insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, NoRollJadi, Process, QtyResult) "
               "select 'MAIN', ?, 1, 2, *, 1 from (values ('PACK', 'BAGS', 5), ('PACK', 'SLIT', 4), "
               "('PACK', 'PLAIN', 0), ('PACK', '', 1), ('TRADE', 'TRADED', 1)) l",
               line.sys);
    }

    void openLineBrowse() {
        user.open([this] { TPRINTLABEL2("MAIN", line.sys, 1); });
    }

    Printout print(const std::string& roll, const std::string& button) {
        user.highlight("LIST", "No Roll Jadi", roll);
        user.press(button);
        return user.closePreview(true);
    }

    const Line line = lineOn("PO-BAGS", 20, "BAG1");
};

TEST_F(LabelBrowses, TheMenuListsTheUsersRangesAndALineItsOwnLabels) {
    user.context().GLO.Entity2 = "PACK";
    user.open(TPRINTLABEL);
    // The menu leaves out TRADED, which belongs to entity TRADE, and the label without a number,
    // but shows a roll of another line. The line's own browse lists its five whatever their
    // entity.
    EXPECT_THAT(user.cells("LIST", "No Roll Jadi"), UnorderedElementsAre("BAGS", "SLIT", "PLAIN", "REQ-ROLLS1P1"));
    user.press("EXIT");

    openLineBrowse();
    EXPECT_THAT(user.cells("LIST", "No Roll Jadi"), UnorderedElementsAre("BAGS", "SLIT", "PLAIN", "", "TRADED"));
    EXPECT_FALSE(user.usable("INSERT"));
}

TEST_F(LabelBrowses, PrintButtonsFollowTheProcessAndTheRights) {
    user.open(TPRINTLABEL);
    for (const auto& [roll, buttons] : {std::pair{"PLAIN", "WIP"}, {"SLIT", "FG"}, {"BAGS", "FG BOX"}}) {
        user.highlight("LIST", "No Roll Jadi", roll);
        EXPECT_EQ(printable(), buttons) << roll;
    }
    grant("FOREMAN", "TPrintLabel", 0b1011);
    user.key(Input::Action::Activated);
    EXPECT_EQ(printable(), "BOX");

    user.press("CHANGE");
    EXPECT_FALSE(user.usable("MFLB:QTYRESULT"));
    EXPECT_EQ(printable(), "FG BOX") << "the form has rights of its own";
    user.press("OK");

    user.type("LOCATOR", "no such order");
    EXPECT_EQ(printable(), "");
}

TEST_F(LabelBrowses, BothPrintTheHighlightedRollAndSayByWhomIfThePlantWantsIt) {
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu);
        // Clears what the round before configured, so that both browses start with no user
        // settings.
        db.run("delete from QZCONFIG where Name like 'RPT_%'");
        fromMenu ? user.open(TPRINTLABEL) : openLineBrowse();

        const Printout box = print("BAGS", "PRINTBOX");
        EXPECT_EQ(box.title, "Print Label Bag Making");
        EXPECT_TRUE(box.printable);
        EXPECT_THAT(box.sections, ElementsAre(HasSubstr("<b>BAGS</b>")));
        // PRINTFG prints the whole line: the constructor's five labels come out although one roll
        // is highlighted.
        EXPECT_EQ(print("SLIT", "PRINTFG").sections.size(), 5);

        // RPT_ShowUser alone prints no user. RPT_ShowUserName must be there too: 0 gives the
        // login, 1 the full name.
        configure("RPT_ShowUser", "1");
        EXPECT_THAT(print("PLAIN", "PRINTWIP").sections, ElementsAre(Not(HasSubstr("FOREMAN"))));
        configure("RPT_ShowUserName", "0");
        EXPECT_THAT(print("PLAIN", "PRINTWIP").sections, ElementsAre(HasSubstr("FOREMAN")));
        configure("RPT_ShowUserName", "1");
        EXPECT_THAT(print("PLAIN", "PRINTWIP").sections, ElementsAre(HasSubstr("Frankie Foreman")));
        user.press("EXIT");
    }
    EXPECT_EQ(sql.integer("select Printed from MF_MCHTransHdr where Sys = ?", line.sys), 0);
}

TEST_F(LabelBrowses, DeletingAsksFirstAndTakesOnlyThatLabel) {
    openLineBrowse();
    user.highlight("LIST", "No Roll Jadi", "SLIT");
    user.press("DELETE");
    user.answer("delete", false);
    EXPECT_THAT(rollsOf(line), HasSubstr("SLIT"));
    user.press("DELETE");
    user.answer("delete", true);
    // The double space is the label with the empty number.
    EXPECT_EQ(rollsOf(line), "BAGS PLAIN  TRADED");

    grant("FOREMAN", "TPrintLabel2", 0b11101);
    user.key(Input::Action::Activated);
    EXPECT_FALSE(user.usable("DELETE"));
}

} // namespace
} // namespace korva::test
