/*
 * Works through the label form, which builds a finished roll number from its parts and stores one
 * label or, for slitting, one for each lane and cut. lineOn supplies the transaction line,
 * openLabelOf or enterSlittingRun brings up the form, and rollsOf reads back what was stored.
 * APPLY stores and keeps the form open for printing, and OK closes it. Further cases cover numbers
 * that already exist and the choice of source rolls.
 */
#include "labels_fixture.h"

namespace korva::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(Labels, ALineGetsOneLabelWhoseNumberIsThenFixed) {
    const Line line = lineOn("PO-BAGS", 10, "PRN1");
    openLabelOf(line);
    EXPECT_EQ(user.caption(), "Record Will Be Added");
    EXPECT_EQ(user.text("MFLB:PREFIX"), "REQ-BAGS1");
    EXPECT_EQ(printable(), "");
    EXPECT_FALSE(user.shown("OK"));

    // Trailing blanks are dropped when the number is put together: REQ-BAGS1, P7 and C'2 give
    // REQ-BAGS1P7C'2. APPLY without a quantity stores nothing and moves to that field.
    user.type("MFLB:NOPRT", "P7  ");
    user.type("MFLB:NOCOA", "C'2");
    user.press("APPLY");
    EXPECT_EQ(user.focus(), "MFLB:QTYRESULT");
    EXPECT_EQ(rollsOf(line), "");

    user.type("MFLB:QTYRESULT", "120.5");
    // Enter does the work of APPLY, and once the label is stored the parts of its number are
    // locked.
    user.key(Input::Action::Enter);
    EXPECT_EQ(rollsOf(line), "REQ-BAGS1P7C'2");
    EXPECT_FALSE(user.usable("MFLB:NOPRT"));
    user.key(Input::Action::Activated);
    EXPECT_EQ(printable(), "WIP");
    user.press("CANCEL");

    openLabelOf(line);
    EXPECT_FALSE(user.shown("APPLY"));
    EXPECT_FALSE(user.usable("MFLB:PREFIX"));
    user.type("MFLB:NOLA1", "SHEET-1");
    user.press("OK");
    EXPECT_EQ(user.context().GLOBALRESPONSE, Response::Completed);
    EXPECT_EQ(
        sql.text("select concat_ws(' ', Process, ItemID, QtyResult, UnitID, NOLA1) from MF_LabelHdr where Sys = ?",
                 line.sys),
        "1 BAG 120.5000 PCS SHEET-1");

    openLabelOf(lineOn("PO-BAGS", 10, "PRN1"));
    EXPECT_EQ(user.text("MFLB:NOLA1"), "") << "nothing is left over from the label before";
}

TEST_F(Labels, TheOrdersFirstWorkCentreDecidesTheProcess) {
    db.run("insert into MF_WORKCENTER (WCID) values ('2'), ('3')");
    const Line line = lineOn("PO-ROLLS", 10, "SLT1");
    const struct {
        const char* workCenter;
        const char* preset;
        std::vector<int> barred;
    } cases[] = {{"1", "Printing", {1, 2, 3, 4}}, {"2", "SW/TD", {0, 2, 3, 4}},      {"3", "SW/TD", {0, 3, 4}},
                 {"4", "Slitting", {0, 1, 2, 4}}, {"5", "Bag Making", {0, 1, 2, 3}}, {"PACK", "", {}}};
    for (const auto& [workCenter, preset, barred] : cases) {
        SCOPED_TRACE(workCenter);
        db.run("update MF_OrderDtl p set WCID = ? from MF_OrderHdr o "
               "where (o.SiteID, o.Sys) = (p.SiteID, p.Sys) and o.TrNo = 'PO-ROLLS'",
               workCenter);
        openLabelOf(line);
        // Tries a choice that is barred for this work centre; the preset has to survive it.
        if (!barred.empty())
            user.choose("LOC:PROCESS", user.control("LOC:PROCESS").choices.at(barred.back()));
        EXPECT_EQ(user.text("LOC:PROCESS"), preset);
        EXPECT_EQ(user.control("LOC:PROCESS").barredChoices, barred);
        user.press("CANCEL");
    }

    // The loop ended on PACK, which bars nothing, so any process can be chosen here. Slitting
    // presets lanes A to D.
    openLabelOf(line);
    user.choose("LOC:PROCESS", "Slitting");
    EXPECT_EQ(user.text("LOC:BR1") + user.text("LOC:BR2"), "AD");
    user.choose("LOC:PROCESS", "Coating");
    EXPECT_FALSE(user.shown("LOC:BR1"));
}

TEST_F(Labels, APrintedRollIsSlitIntoLanesAndCuts) {
    const Line line = lineOn("PO-ROLLS", 10, "SLT1");
    // A run from cut 9 to cut 3 goes backwards, so APPLY sends the user to the last cut.
    enterSlittingRun(line, "9", "3");
    user.press("APPLY");
    EXPECT_EQ(user.focus(), "LOC:PT2");

    // Lanes A to B and cuts 9 to 10 make 2 x 2 = 4 labels, stored cut by cut. The typed b is taken
    // as B.
    user.type("LOC:PT2", "10");
    user.type("LOC:BR2", "b");
    EXPECT_EQ(user.text("MFLB:NOSLT") + " " + user.text("LOC:NOSLT"), "A9 B10");
    user.press("APPLY");
    EXPECT_EQ(rollsOf(line), "REQ-ROLLS1P1A9 REQ-ROLLS1P1B9 REQ-ROLLS1P1A10 REQ-ROLLS1P1B10");
    EXPECT_EQ(user.text("MFLB:REMARK"), "Wound print side out");
    EXPECT_EQ(printable(), "FG");

    user.press("PRINTFG");
    const Printout labels = user.closePreview(true);
    EXPECT_EQ(labels.title, "Print Label Sliting");
    EXPECT_THAT(labels.sections, ElementsAre(HasSubstr("REQ-ROLLS1P1A9"), HasSubstr("REQ-ROLLS1P1B9"),
                                             HasSubstr("REQ-ROLLS1P1A10"), HasSubstr("REQ-ROLLS1P1B10")));
    user.press("OK");

    openLabelOf(line);
    EXPECT_EQ(user.text("MFLB:NOSLT") + " " + user.text("LOC:NOSLT"), "A9 B10");
    user.press("OK");

    // The last cut is found across lines and compared as a number, so 10 beats 9, and a label
    // whose NoSlt holds no number does not upset it.
    db.run("update MF_LabelHdr set NoSlt = 'odd' where NoSlt = 'B9'");
    enterSlittingRun(lineOn("PO-ROLLS", 10, "SLT1"), "11", "11");
    EXPECT_EQ(user.text("LOC:POTONGANTERAKHIR"), "10");
}

TEST_F(Labels, ARunThatMeetsAnExistingRollStoresNothingAndCanBeCorrected) {
    // Takes cut 2 in the preset lanes A to D for another line.
    enterSlittingRun(lineOn("PO-ROLLS", 10, "SLT1"), "2", "2");
    user.press("APPLY");
    user.press("OK");

    const Line line = lineOn("PO-ROLLS", 10, "SLT1");
    enterSlittingRun(line, "2", "3");
    user.press("APPLY");
    EXPECT_EQ(user.expect("Finished Roll No. 'REQ-ROLLS1P1A2' already exist").caption, "Information");
    EXPECT_EQ(user.focus(), "MFLB:NOSLT");

    // Cut 1 is free, but the run still goes on to cut 3 and meets A2. A run is stored whole or not
    // at all, so even A1 is missing afterwards.
    user.type("LOC:PT1", "1");
    user.press("APPLY");
    user.expect("'REQ-ROLLS1P1A2' already exist");
    EXPECT_EQ(rollsOf(line), "");
    EXPECT_EQ(printable(), "");

    user.type("LOC:PT2", "1");
    user.press("APPLY");
    EXPECT_EQ(rollsOf(line), "REQ-ROLLS1P1A1 REQ-ROLLS1P1B1 REQ-ROLLS1P1C1 REQ-ROLLS1P1D1");
}

TEST_F(Labels, OfTwoUsersWithTheSameNumberTheSecondIsToldSo) {
    const Line mine = lineOn("PO-BAGS", 10, "PRN1");
    const Line theirs = lineOn("PO-BAGS", 10, "PRN2");
    openLabelOf(mine);
    user.type("MFLB:QTYRESULT", "1");
    // Slips the other user's row in as the form sends its first insert, when an earlier look would
    // have found the number free. The flag is set before that row is written, so it happens once.
    user.context().db.observe([&, stored = false](const Sql& statement) mutable {
        if (statement.numbered().starts_with("insert") && !std::exchange(stored, true))
            db.run("insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, NoRollJadi) "
                   "values ('MAIN', ?, 1, 2, 'PACK', 'REQ-BAGS1')",
                   theirs.sys);
    });
    user.press("APPLY");
    EXPECT_EQ(user.expect("Finished Roll No. 'REQ-BAGS1' already exist").caption, "Information");
    EXPECT_EQ(rollsOf(mine), "");
    EXPECT_TRUE(user.usable("APPLY"));
}

TEST_F(Labels, SourceRollsComeFromTheOperationBeforeOrFromTheWholeRequest) {
    const Line printed = lineOn("PO-BAGS", 10, "PRN1");
    // GOOD alone qualifies as a source: the others lack a print number, have no quantity or come
    // from process 4.
    db.run("insert into MF_LabelHdr (SiteID, Sys, LineNo, PeriodID, EntityID, OrderNo, RequestNo, NoRollJadi, Process, "
           "NoPrt, NOBAG, QtyResult) select 'MAIN', ?, 1, 2, 'PACK', 'PO-BAGS', 'REQ-BAGS1', * from (values "
           "('GOOD', 1, 'P1', 'X', 5), ('UNPRINTED', 1, '', '', 5), ('EMPTY', 1, 'P2', '', 0), "
           "('LATER', 4, 'P3', '', 5)) l",
           printed.sys);
    const auto offered = [this] {
        user.press("LOOKUP:ROLLASAL");
        const std::vector<std::string> rolls = user.cells("LIST", "NoRollJadi");
        user.press("EXIT");
        return rolls;
    };

    openLabelOf(lineOn("PO-ROLLS", 10, "SLT1"));
    EXPECT_THAT(offered(), ElementsAre("REQ-ROLLS1P1")) << "off the end of the order that feeds this one";
    user.press("CANCEL");

    openLabelOf(lineOn("PO-BAGS", 10, "PRN1"));
    // No operation of PO-BAGS comes before 10, so the list is empty until the filter button widens
    // it to the request.
    EXPECT_THAT(offered(), IsEmpty());
    user.press("LOC:FILTERORDER");
    EXPECT_THAT(offered(), ElementsAre("GOOD", "GOOD")) << "once for each operation of its order";
    user.press("CANCEL");
    user.answer("Discard", true);

    openLabelOf(lineOn("PO-BAGS", 20, "BAG1"));
    // An unknown roll opens the list, and leaving that returns to the field. Selecting copies
    // NOPRT from the source roll but not NOBAG, although GOOD has X there.
    user.type("MFLB:NOROLLASAL", "MISTYPED");
    user.press("EXIT");
    EXPECT_EQ(user.focus(), "MFLB:NOROLLASAL");
    user.type("MFLB:NOROLLASAL", "MISTYPED");
    EXPECT_THAT(user.cells("LIST", "NoRollJadi"), ElementsAre("GOOD"));
    user.press("SELECT");
    EXPECT_EQ(user.text("MFLB:NOPRT"), "P1");
    EXPECT_EQ(user.text("MFLB:NOBAG"), "");
}

} // namespace
} // namespace korva::test
