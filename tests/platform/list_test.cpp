/*
 * Tests lists from the user's side: sorting by a heading, paging, the locator, opening on a given
 * row and keeping the layout. The fixture fills the machine table with enough equal and blank
 * values to make paging hard, and the tests open lookups or browses over it. What the pages show
 * is put together by row number and compared with the same rows ordered by SQL. The windows and
 * the test work on one database, so a change made by the test must come before the list reads it.
 */
#include "support/plant.h"

#include "korva/hours.h"
#include "korva/issue.h"
#include "platform/ui/lookup.h"

#include <filesystem>
#include <unistd.h>

namespace korva::test {
namespace {

using Action = Input::Action;
using Texts = std::vector<std::string>;
using testing::ElementsAre;

// Equal names and centres are told apart by the key. The layout is kept under the name "Machines",
// and the layout test relies on the width of 80 and on the order of these columns.
Lookup machines(Context& ctx) {
    auto& MFM = ctx.MFM;
    return {.name = "Machines",
            .rows = from(MFM).join(ctx.MFW, "MFW.WCID = MFM.WCID").where("MFM.McID like 'Z%'"),
            .columns = {{"ID", MFM.McID, 40},
                        {"Name", MFM.Description, 80},
                        {"Centre", MFM.WCID, 30},
                        {"Centre Name", ctx.MFW.Description, 80},
                        {"Capacity", MFM.CapDay, 40}},
            .key = MFM.McID,
            .keepsLayout = true};
}

// Gives a row for each shift of a machine, and one with a blank day for a machine that has none.
// The shift code is not among the columns, so two shifts of one day look alike.
Lookup shifts(Context& ctx) {
    return {.name = "Shifts",
            .rows = from(ctx.MFM).joinMany(ctx.MFS, "MFS.McID = MFM.McID").where("MFM.McID like 'Z%'"),
            .columns = {{"ID", ctx.MFM.McID, 40}, {"Day", ctx.MFS.TrDate, 50}}};
}

/// 2,000 machines with long runs of equal values, a third of them without a work centre.
class Lists : public Plant {
protected:
    // The remainders spread equal values over the whole range. Z1500, for example, becomes "Press
    // 2" in centre 1 with capacity 4, and each number that leaves 2 when divided by 3 has no
    // centre.
    void SetUp() override {
        db.run("insert into MF_Machine (McID, Description, WCID, CapDay) "
               "select 'Z' || to_char(n, 'FM0000'), 'Press ' || n % 7, (array['1', '4', null])[n % 3 + 1], n % 11 "
               "from generate_series(1, 2000) n");
    }

    Texts column(const Sql& select) {
        const Rows rows = db.run(select);
        Texts texts;
        for (int row = 0; row < rows.size(); ++row)
            texts.push_back(rows.at(row).text());
        return texts;
    }

    /// Pages from one end of the list to the other, and gives the machine of every row in the order of the list.
    Texts pageThrough(int direction) {
        // The pages overlap, so rows are collected by their number: a row met again lands in the
        // same place, and upward paging still comes out from top to bottom. A skipped or doubled
        // row would make the result differ from the expected list.
        user.key(direction > 0 ? Action::First : Action::Last);
        std::map<long, std::string> seen;
        // At 100 rows a step this bound is ample for the lists here, and it ends the loop if a
        // list should always claim to have more.
        for (int page = 0; page < 100; ++page) {
            const std::shared_ptr<const ListView> list = user.control("LIST").list;
            // However long the list, only a window of at most 300 rows is held at a time.
            EXPECT_LE(list->rows.size(), 300);
            // The record buffer has to follow the highlight on each page.
            EXPECT_EQ(user.context().MFM.McID, user.cell("LIST", "ID"));
            for (size_t row = 0; row < list->rows.size(); ++row)
                seen[list->firstRowNumber + static_cast<long>(row)] = list->rows[row][0];
            if (!(direction > 0 ? list->moreBelow : list->moreAbove))
                break;
            user.key(Action::Move, 100 * direction);
        }
        Texts ids;
        for (const auto& [number, id] : seen)
            ids.push_back(id);
        return ids;
    }

    /// Sorts by a column one way and then the other, paging down and up each time.
    void expectOrder(const std::string& title, const Sql& ascending) {
        // The first click on a heading sorts upwards and the second downwards. Reversing the whole
        // expected list means that rows with equal values must also come in reverse order of their
        // key.
        Texts expected = column(ascending);
        for (const char* order : {"ascending", "descending"}) {
            user.clickHeading("LIST", title);
            EXPECT_EQ(pageThrough(1), expected) << title << " " << order << ", downwards";
            EXPECT_EQ(pageThrough(-1), expected) << title << " " << order << ", upwards";
            std::ranges::reverse(expected);
        }
    }

    ScriptedUser& user = signIn("CLERK");
};

TEST_F(Lists, PagingMeetsEveryRowOnceDespiteTiesAndBlanks) {
    user.open([] { runLookup(machines); });
    // Blank centres come last in ascending order, as PostgreSQL puts nulls, and a page boundary
    // falls among them as well as within the long runs of equal names.
    for (const auto& [title, order] : {std::pair{"Name", "m.Description"},
                                       {"Centre", "m.WCID"},
                                       {"Centre Name", "w.Description"},
                                       {"Capacity", "m.CapDay"}})
        expectOrder(title, Sql("select McID from MF_Machine m left join MF_WORKCENTER w using (WCID) "
                               "where McID like 'Z%' order by ?, McID",
                               Sql(order)));
}

TEST_F(Lists, AJoinToManyRowsListsEachUnlessTheyLookAlike) {
    // The 181 machines without capacity get two shifts on each of three days, so six rows each.
    // With one blank row for each of the other 1,819 the list has 2,905 rows.
    db.run("insert into MF_SHIFT (TrDate, McID, Shift, Labor) "
           "select date '2020-01-01' + day, McID, TimeID, (select min(CostID) from MF_CostCode) "
           "from MF_Machine, generate_series(1, 3) day, (select TimeID from MF_Time limit 2) t "
           "where McID like 'Z%' and CapDay = 0");
    const Sql joined("MF_Machine left join MF_SHIFT using (McID) where McID like 'Z%'");

    user.open([] { runLookup(shifts); });
    EXPECT_EQ(pageThrough(1), column(Sql("select McID from ? order by McID", joined)));
    expectOrder("Day", Sql("select McID from ? order by TrDate, McID", joined));
    user.press("EXIT");

    user.open([] {
        runLookup([](Context& ctx) {
            Lookup lookup = shifts(ctx);
            // The two shifts of a day now fold into one row: 181 * 3 + 1,819 = 2,362 rows are
            // left.
            lookup.rows.distinctRows = true;
            return lookup;
        });
    });
    expectOrder("Day", Sql("select distinct McID, TrDate from ? order by TrDate, McID", joined));
}

// The issue and hours browses sort what posting and costing write by its copy in a table of their own, and page by
// that table's key: each row comes once, in order, and only the browse's own rows, among a thousand that tie.
TEST_F(Lists, AnExtensionSortsByItsOwnColumnsAndPagesByItsKey) {
    // Each case names the browse, the table that it sorts by, the rows to add, a query for the
    // rows it should list, and the column behind each heading. Of the thousand inventory rows
    // every fourth gets TransCode 5 with Pos_ 0, which the browse must leave out.
    const struct {
        void (*browse)();
        const char *extension, *thousand, *listed;
        std::vector<std::pair<const char*, const char*>> headings;
    } cases[] = {
        {TMATERIALISSUE,
         "INTransHdrFigures",
         "insert into INTransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, TransCode, Mf, Pos_, TrDate) "
         "select SiteID, PeriodID, EntityID, 'Z' || to_char(n, 'FM0000'), TrType, case n % 4 when 0 then 5 else 6 end, "
         "1, 0, TrDate from (select * from INTransHdr where TrType = 'IMQ' limit 1) h, generate_series(1, 1000) n",
         "select TrNo from INTransHdr where Mf = 1 and (TransCode = 6 or TransCode = 5 and Pos_ = 1)",
         {{"P", "Posted"}, {"Total Cost", "NetAmt"}, {"Qty Control Total", "ControlTotal"}}},
        {THoursAccounting,
         "MF_HATransHdrFigures",
         "insert into MF_HATransHdr (SiteID, PeriodID, EntityID, TrNo, TrType, OrderNo, TrDate) "
         "select SiteID, PeriodID, EntityID, 'Z' || to_char(n, 'FM0000'), TrType, OrderNo, TrDate "
         "from (select * from MF_HATransHdr where Posted = 0 limit 1) h, generate_series(1, 1000) n",
         "select TrNo from MF_HATransHdr",
         {{"P", "Posted"}}},
    };
    // The first column is the void mark, which tells nothing apart: the number is read instead.
    const auto numbers = [&](int direction) {
        // Walks the pages as pageThrough does, but finds the number by its column title.
        user.key(direction > 0 ? Action::First : Action::Last);
        std::map<long, std::string> seen;
        for (int page = 0; page < 100; ++page) {
            const std::shared_ptr<const ListView> list = user.control("LIST").list;
            const auto column =
                std::ranges::find(list->columns, "No", &ListView::Column::title) - list->columns.begin();
            for (size_t row = 0; row < list->rows.size(); ++row)
                seen[list->firstRowNumber + static_cast<long>(row)] = list->rows[row][column];
            if (!(direction > 0 ? list->moreBelow : list->moreAbove))
                break;
            user.key(Action::Move, 100 * direction);
        }
        Texts got;
        for (const auto& [number, text] : seen)
            got.push_back(text);
        return got;
    };
    for (const auto& [browse, extension, thousand, listed, headings] : cases) {
        SCOPED_TRACE(extension);
        db.run(thousand);
        user.open(browse);
        // However few the rows, the extension's index must be able to give a page its order, which a million rows
        // need.
        Sql page;
        // Keeps the latest statement that orders by way of the extension table, so that sorts()
        // examines the query which the last click led to.
        user.context().db.observe([&](const Sql& statement) {
            if (const std::string text = statement.numbered();
                text.find(" order by ") != std::string::npos && text.find(extension) != std::string::npos)
                page = statement;
        });
        // With sorting discouraged, the planner still puts a Sort into the plan if no index can
        // give the order, so finding one means that the index does not serve. The setting is local
        // to a transaction that is never committed and ends with it.
        const auto sorts = [&] {
            const Transaction undone(db);
            db.run("set local enable_sort = off");
            const Rows plan = db.run(Sql("explain ?", page));
            for (int row = 0; row < plan.size(); ++row)
                if (plan.at(row).text().find("Sort") != std::string::npos)
                    return true;
            return false;
        };
        for (const auto& [title, order] : headings) {
            // Rows that tie must follow the key, SiteID and Sys, because a page is continued from
            // there.
            Texts expected = column(Sql("? order by ?, SiteID, Sys", Sql(listed), Sql(order)));
            // 750 of the added inventory rows belong in the list, so more than that means that
            // rows which were there before are listed too.
            ASSERT_GT(expected.size(), 750);
            for (const char* way : {"ascending", "descending"}) {
                user.clickHeading("LIST", title);
                EXPECT_FALSE(sorts()) << title << " " << way << " has to be sorted: " << page.numbered();
                EXPECT_EQ(numbers(1), expected) << title << " " << way << ", downwards";
                EXPECT_EQ(numbers(-1), expected) << title << " " << way << ", upwards";
                std::ranges::reverse(expected);
            }
        }
        user.press("EXIT");
    }
}

TEST_F(Lists, UnderTheLocatorLetterCaseDoesNotPartEqualRows) {
    // Some names of each run are now in small letters. Z0001 and Z0015 hold "press 1" and Z0008
    // between them "Press 1"; under the locator they must still come in the order of their key.
    db.run("update MF_Machine set Description = lower(Description) where CapDay < 5");
    user.open([] { runLookup(machines); });
    user.clickHeading("LIST", "Name");
    user.type("LOCATOR", "press");
    const Texts expected = column("select McID from MF_Machine where McID like 'Z%' order by upper(Description), McID");
    EXPECT_EQ(pageThrough(1), expected);
    EXPECT_EQ(pageThrough(-1), expected);
}

TEST_F(Lists, TheLocatorNarrowsOnTheSortColumn) {
    // In the raw string the third name has a single backslash, and the doubled quote is SQL for
    // one apostrophe.
    db.run(R"(insert into MF_Machine (McID, Description, CapDay)
              values ('ZA', 'a_b', 77.5), ('ZB', 'AXB', 0), ('ZC', 'a\b', 0), ('ZD', 'a''b', 0))");
    user.open([] { runLookup(machines); });
    user.clickHeading("LIST", "Name");
    // Typed text is matched from the start and without regard to case, so "b" finds nothing. An
    // underscore stands for itself, or "A_" would find all four rows, while a leading percent sign
    // does work as a wildcard.
    const std::pair<const char*, Texts> cases[] = {{"ax", {"ZB"}}, {"A_", {"ZA"}},  {"a\\", {"ZC"}},
                                                   {"a'", {"ZD"}}, {"%xb", {"ZB"}}, {"b", {}}};
    for (const auto& [typed, found] : cases) {
        user.type("LOCATOR", typed);
        EXPECT_EQ(user.cells("LIST", "ID"), found) << typed;
    }
    // The last text typed found nothing: there is no row to select, and the buffer must not keep
    // the machine highlighted before.
    EXPECT_FALSE(user.usable("SELECT"));
    EXPECT_EQ(user.context().MFM.McID, "");

    // Sorting by another column empties the locator, since the text was meant for the old one. On
    // a numeric column it then accepts numbers only.
    user.clickHeading("LIST", "Capacity");
    EXPECT_EQ(user.text("LOCATOR"), "");
    user.type("LOCATOR", "many");
    user.expect("is not a number");
    user.type("LOCATOR", "77.5");
    EXPECT_THAT(user.cells("LIST", "ID"), ElementsAre("ZA"));
}

// Has a day, a time and a number to sort by, since the locator reads what is typed according to
// the sort column.
Lookup orders(Context& ctx) {
    auto& MFOH2 = ctx.MFOH2;
    return {.name = "Orders",
            .rows = from(MFOH2).where("MFOH2.TrNo like 'PO-%'"),
            .columns = {{"Order", MFOH2.TrNo, 60},
                        {"Date", MFOH2.TrDate, 50},
                        {"Time", MFOH2.TrTime, 30},
                        {"Quantity", MFOH2.Qty_ordered, 50, "n-14.2"}}};
}

// What a field takes, the locator takes; and it asks for the form in which the list shows it.
TEST_F(Lists, TheLocatorReadsDatesTimesAndNumbersAsTheFieldsDo) {
    // Missing parts of a date are filled in from today: "5" is the fifth of this month and "0503"
    // the fifth of March this year. Under Time the same "0503" means three minutes past five.
    const Date today = Date::today();
    const struct {
        const char* column;
        const char* typed;
        Value value;
    } cases[] = {{"Date", "5", Date(today.year(), today.month(), 5)},
                 {"Date", "0503", Date(today.year(), 3, 5)},
                 {"Date", "29-12", Date(today.year(), 12, 29)},
                 {"Date", "28-12-2025", Date(2025, 12, 28)},
                 {"Date", "2025-12-27", Date(2025, 12, 27)},
                 {"Time", "0503", Time(5, 3)},
                 {"Time", "8", Time(8, 0)},
                 {"Time", "14:30", Time(14, 30)},
                 {"Quantity", "1,234.5", Decimal::parse("1234.5").value()},
                 {"Quantity", "7", Decimal(7)}};
    const std::vector<std::string> numbers =
        column("select TrNo from MF_OrderHdr where TrNo like 'PO-%' order by TrNo");
    ASSERT_GE(numbers.size(), std::size(cases));
    // Each case gets an order of its own, which is given the expected value in the column
    // concerned.
    for (size_t row = 0; row < std::size(cases); ++row)
        db.run(Sql(
            "update MF_OrderHdr set ? = ? where TrNo = ?",
            Sql(std::map<std::string, std::string>{{"Date", "TrDate"}, {"Time", "TrTime"}, {"Quantity", "Qty_ordered"}}
                    .at(cases[row].column)),
            cases[row].value, numbers[row]));

    user.open([] { runLookup(orders); });
    for (size_t row = 0; row < std::size(cases); ++row) {
        const auto& [title, typed, value] = cases[row];
        user.clickHeading("LIST", title);
        user.type("LOCATOR", typed);
        // Other orders may have the same value, so it is enough that the prepared one is among
        // those found.
        EXPECT_THAT(user.cells("LIST", "Order"), testing::Contains(numbers[row])) << title << " " << typed;
    }

    user.clickHeading("LIST", "Date");
    // The year may come first, as a case above shows; it is the thirteenth month that is refused.
    user.type("LOCATOR", "2025-13-01");
    user.expect("Type it like " + today.shown());
    user.clickHeading("LIST", "Time");
    user.type("LOCATOR", "25:00");
    user.expect("Type it like 14:30");
}

TEST_F(Lists, ALookupOpensOnThePresentCodeAndExitLeavesIt) {
    Context& ctx = user.context();
    // The code in the buffer decides where the lookup opens, as it would for a field already
    // filled in.
    ctx.MFM.McID = "Z1500";
    user.open([] { runLookup(machines); });
    EXPECT_EQ(user.cell("LIST", "ID"), "Z1500");
    // Moving the highlight changes the buffer, so leaving by Escape has to put the former code
    // back.
    user.key(Action::Move, 1);
    user.key(Action::Escape);
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::Cancelled);
    EXPECT_EQ(ctx.MFM.McID, "Z1500");

    user.open([] { runLookup(machines); });
    user.key(Action::Move, -1);
    user.key(Action::Enter);
    EXPECT_EQ(ctx.GLOBALRESPONSE, Response::Completed);
    EXPECT_EQ(ctx.MFM.McID, "Z1499");
}

TEST_F(Lists, TheLayoutIsKeptAndAStaleOneIgnored) {
    INIClass ini;
    ini.Init(std::filesystem::temp_directory_path() / ("korva-layout-" + std::to_string(getpid())));
    // The layout goes to a temporary file during this test, named after the process so that test
    // runs side by side do not share it.
    INIClass* const before = std::exchange(servicesInForce().ini, &ini);
    const auto reopen = [&] {
        user.press("EXIT");
        user.open([] { runLookup(machines); });
    };

    user.open([] { runLookup(machines); });
    // The list has the focus when the lookup opens, which gives its index for the input sent
    // below.
    const int list = user.window().focus;
    user.send({Action::ResizeColumn, list, 1, 123});
    // Moves Capacity, column 4, to the front. Columns keep their numbers, and only the order in
    // which they are shown changes.
    user.send({Action::MoveColumn, list, 4, 0});
    reopen();
    EXPECT_EQ(user.columnWidth("LIST", "Name"), 123);
    EXPECT_THAT(user.control("LIST").list->order, ElementsAre(4, 0, 1, 2, 3));

    // One layout has too few columns, one names a column 9 that the list lacks, and one is no
    // layout at all. Each is dropped as a whole, and the width of 80 from machines() applies
    // again.
    for (const char* stale : {"1:10 0:10", "0:1 1:1 2:1 3:1 9:1", "rubbish"}) {
        ini.Update("Machines", "SQL1", stale);
        reopen();
        EXPECT_EQ(user.columnWidth("LIST", "Name"), 80) << stale;
    }
    user.press("EXIT");
    // Must happen before ini goes out of scope, or the services would be left pointing to a
    // destroyed object.
    servicesInForce().ini = before;
    std::filesystem::remove(ini.FileName());
}

} // namespace
} // namespace korva::test
