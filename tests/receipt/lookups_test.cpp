/*
 * Opens the selection windows used while entering a receipt and checks which rows, columns and
 * buttons they offer. They take their input from a mode argument, the user's context or stored
 * settings, so each test sets those before opening the window.
 */
#include "receipts.h"

namespace korva::test {
namespace {

using ReceiptLookups = Receipts;
using testing::ElementsAre;

TEST_F(ReceiptLookups, LocationsGoByMode) {
    // Mode 3 lists everything from modes 1 and 2, and QC besides.
    const std::map<int, std::vector<std::string>> listed{{1, {"NORTH", "STORE"}},
                                                         {2, {"FLOOR", "LOOSE", "TRADE"}},
                                                         {3, {"FLOOR", "LOOSE", "NORTH", "QC", "STORE", "TRADE"}}};
    ScriptedUser& clerk = signIn("CLERK");
    for (const auto& each : listed) {
        clerk.open([&] { SELECTMFLOCATION_TRF(each.first); }, Request::Select);
        EXPECT_EQ(clerk.cells("LIST", "Location ID"), each.second);
        clerk.press("EXIT");
    }
}

TEST_F(ReceiptLookups, LotsAreThoseAtTheLinesLocation) {
    ScriptedUser& clerk = signIn("CLERK");
    auto& line = clerk.context().INT2;
    // The lookup has no arguments: item, period and location are read from the context's current
    // line. Moving that line to STORE empties the list, which switches SELECT off.
    line.ItemID = "GLUE";
    line.PeriodID = 2;
    line.LocationID = "FLOOR";
    clerk.open(SELECTLOTIDREC, Request::Select);
    EXPECT_THAT(clerk.cells("LIST", "End Quantity"), ElementsAre("50.0000", "6.0000"));
    clerk.press("EXIT");

    line.LocationID = "STORE";
    clerk.open(SELECTLOTIDREC, Request::Select);
    EXPECT_FALSE(clerk.usable("SELECT"));
}

TEST_F(ReceiptLookups, ExtraColumnsShowOnlyWhatTheCatalogueConfirms) {
    // An extra column takes three settings that share a number: heading, table and column.
    const auto column = [this](const std::string& number, const char* label, const char* table, const char* name) {
        configure("MF_ExtraFieldLabel" + number, label);
        configure("MF_ExtraFieldTable" + number, table);
        configure("MF_ExtraFieldColumn" + number, name);
    };
    column("1", "Lanes", "INItemSpec", "Line_");
    column("2", "No table", "", "Line_");
    // This is an expression, not a column name, so its heading appears but its cells stay empty.
    // Without a table, as in number 2, the column has no width at all.
    column("3", "Smuggled", "INItem", "(select LoginID from QZUsers limit 1)");
    ScriptedUser& clerk = signIn("CLERK");
    clerk.context().Glo.OrderNo = "PO-PRINT";

    clerk.open(SELECTOPERNORCP, Request::Select);
    EXPECT_EQ(clerk.cell("LIST", "Lanes"), "");
    EXPECT_EQ(clerk.columnWidth("LIST", "Extra Field 2"), 0);
    EXPECT_EQ(clerk.cell("LIST", "Smuggled"), "");
    clerk.press("EXIT");

    // The printed web is then described by the roll that it ends up as.
    configure("MorvinOption", "1");
    clerk.open(SELECTOPERNORCP, Request::Select);
    EXPECT_EQ(clerk.cell("LIST", "Lanes"), "4");
}

} // namespace
} // namespace korva::test
