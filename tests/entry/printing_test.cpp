/*
 * Prints through printDocument and MFPREVIEWBUTTON and inspects the captured preview. A job names
 * a report; its row in QZ_PRINTBUTTONREPORTFILE leads to a template file, and the rows in
 * QZ_PRINTBUTTONPARAMETER supply values to the template's queries and layouts. The Printing tests
 * write their own templates into a temporary folder, so each must write test.rpt before it prints.
 * The DocumentReports tests go by report number instead and look for the document's own data in
 * the slip.
 */
#include "support/plant.h"

#include "common/period.h"
#include "common/printing.h"
#include "platform/grendo/grendo.h"
#include "platform/ui/window_manager.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace korva::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Waiting = ScriptedUser::Waiting;

/// The print routine on a pending issue, with a reports folder of the test's own.
class Printing : public Plant {
protected:
    // The folder has to exist before a test writes a template. The issue starts unprinted, since
    // otherwise marked() could not show that a print set the mark.
    void SetUp() override {
        fs::create_directories(folder);
        setenv("KORVA_REPORTS", folder.c_str(), 1);
        db.run("insert into QZ_PRINTBUTTONREPORTFILE (ReportID, ReportFile) values ('TEST', 'test.rpt')");
        ASSERT_TRUE(issue.TryFetchWhere("TransCode = 6 and Mf = 1 and Printed = 0"));
    }
    // The variable belongs to the whole process and must not outlive the test. The parent folder
    // is removed because some tests also put files beside the reports folder.
    void TearDown() override {
        Plant::TearDown();
        unsetenv("KORVA_REPORTS");
        fs::remove_all(folder.parent_path());
    }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // print() reads it. A name may begin with "../" to land outside the folder.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    void print(PrintMode mode = PrintMode::Copy) {
        // INT4:SYS is given as 41 instead of the real Sys, so that expressions have a known
        // result.
        const PrintJob job{"TEST", mode, "Slip", "IN", issue.SiteID, issue.Sys, issue.TrNo, {{"INT4:SYS", 41}}};
        clerk.open([job] { runProcedure([&](Context& ctx) { printDocument(ctx, job); }); });
    }
    // Rereads first, because the print updates the row and not this buffer.
    bool marked() { return issue.Reread() && issue.Printed != 0; }

    // The process number keeps parallel runs apart. The extra level above "reports" gives the
    // tests an outside that is still their own.
    const fs::path folder = fs::temp_directory_path() / ("korva-" + std::to_string(getpid())) / "reports";
    const std::unique_ptr<Tables> tables = std::make_unique<Tables>(db);
    // Refers into tables, which must therefore be declared before it.
    Table<record::INTransHdr>& issue = tables->INT4;
    ScriptedUser& clerk = signIn("CLERK");
};

TEST_F(Printing, StoredParametersReachQueriesAndLayout) {
    HostGlobals& GLO = clerk.context().GLO;
    const Period period = currentPeriod(clerk.context());
    const Date leapDay(2024, 2, 29);
    struct Case {
        std::string kind, type, value, bound;
    };
    // S looks up a value of the session by name, E evaluates an expression and U takes the stored
    // text. An unknown name or kind leaves the parameter null, seen as "unset". With INT4:Sys at
    // 41, INT4:Sys / 2 gives 20.5, and the day before 2024-03-01 is the leap day. An unknown field
    // counts as 0 in a Number, and a typed 007 keeps its zeros.
    const Case cases[] = {
        {"S", "", "CurrentSite", GLO.CurrentSiteID},
        {"S", "", "CurrentLogin", "CLERK"},
        {"S", "", "CurrentPeriod", std::to_string(GLO.CurrentPeriod)},
        {"S", "", "CurrentEntity", GLO.CurrentEntityID},
        {"S", "", "StartDate", period.StartDate.iso()},
        {"S", "", "EndDate", period.EndDate.iso()},
        {"S", "", "Weather", "unset"},
        {"E", "String", "'No. ' & INT4:Sys", "No. 41"},
        {"E", "Number", "INT4:Sys / 2", "20.5"},
        {"E", "Date", "'2024-03-01' - 1", leapDay.iso()},
        {"E", "Number", "INT4:Nothing", "0"},
        {"U", "Date", std::to_string(leapDay.dayNumber()), leapDay.iso()},
        {"U", "Number", "007", "007"},
        {"X", "String", "anything", "unset"},
    };
    // coalesce makes a null parameter visible. The name is stored as GIVEN and used as :Given and
    // {{given}}, so case must not matter.
    write("test.rpt", "@query q\nselect coalesce(:Given, 'unset')::text as bound\n@layout q\n{{bound}}");
    const auto printWith = [&](const Case& row) {
        db.run("delete from QZ_PRINTBUTTONPARAMETER where ReportID = 'TEST'");
        // The table takes the type before the kind, while Case lists the kind first.
        db.run("insert into QZ_PRINTBUTTONPARAMETER values ('TEST', 'GIVEN', ?, ?, ?)", row.type, row.kind, row.value);
        print();
        EXPECT_THAT(clerk.closePreview(false).sections, ElementsAre(row.bound + "\n")) << row.value;
    };
    for (const Case& row : cases)
        printWith(row);

    // No period has this number, so StartDate has nothing to give. It stays last because it alters
    // the clerk's session.
    GLO.CurrentPeriod = -1;
    printWith({"S", "", "StartDate", "unset"});
    // The same stored date is ISO text in a query but day-first in a layout.
    write("test.rpt", "@layout\n{{title}} of {{given}}");
    printWith({"U", "Date", std::to_string(leapDay.dayNumber()), "Slip of 29-02-2024"});
}

TEST_F(Printing, OnlyPrintingTheOriginalMarksTheDocument) {
    write("test.rpt", "@layout\nslip");
    clerk.open([this] { MFPREVIEWBUTTON("TEST", "Slip", issue.SiteID, issue.Sys); });
    EXPECT_FALSE(clerk.closePreview(true).printable);
    print(PrintMode::Copy);
    EXPECT_TRUE(clerk.closePreview(true).printable);
    print(PrintMode::Print);
    clerk.closePreview(false);
    // One check covers the preview, the copy and the original closed without printing: none of
    // them may set the mark.
    EXPECT_FALSE(marked());

    print(PrintMode::Print);
    clerk.closePreview(true);
    EXPECT_TRUE(marked());

    // Without the function the permission check itself fails. The error is shown and the preview
    // still opens, but it must not be printable.
    db.run("drop function QZ_PermissionReportID");
    print(PrintMode::Print);
    EXPECT_EQ(clerk.expect("does not exist").caption, "File Error");
    EXPECT_FALSE(clerk.closePreview(true).printable);
}

TEST_F(Printing, ValuesChangeNeitherTheQueryNorTheLayout) {
    db.run("insert into QZ_PRINTBUTTONPARAMETER values ('TEST', 'Note', 'String', 'U', ?)", "<b>'{{title}}'&\n--");
    // In this template language triple braces and the ampersand form do not switch escaping off,
    // so both must come out escaped.
    write("part.html", "{{{note}}}|{{&echo}}");
    // The quoted ':note ?' has to stay literal, and the apostrophe, colon and question mark in the
    // SQL comment must not be read as a quote or a parameter.
    write("test.rpt", "@query q\nselect :note as echo, ':note ?' as plain -- it's :note?\n"
                      "@layout q\n{{> part.html}}|{{echo}}|{{plain}}");
    print();
    const std::string safe = "&lt;b&gt;&apos;{{title}}&apos;&amp;<br>--|";
    // The value appears three times: as note and echo from the included part, then as echo from
    // the layout. Each is followed by a bar, hence three copies before the plain column. Its line
    // break has become a br tag and its {{title}} was not filled in.
    EXPECT_THAT(clerk.closePreview(false).sections, ElementsAre(safe + safe + safe + ":note ?\n"));
}

TEST_F(Printing, LabelsComeOneToAPageOfTheirOwnSize) {
    // The column alias carries both the field name and its number format: 1000 under "metres n9.1"
    // prints as 1,000.0. Each of the two rows makes a section of its own.
    write("test.rpt", "@page 100 60 3\n@query rolls\nselect n * 1000 as \"metres n9.1\" from generate_series(1, 2) n\n"
                      "@layout rolls\n{{metres}}");
    print();
    const Printout labels = clerk.closePreview(false);
    EXPECT_THAT(labels.sections, ElementsAre("1,000.0\n", "2,000.0\n"));
    EXPECT_EQ(std::tuple(labels.pageWidthMm, labels.pageHeightMm, labels.pageNumbers), std::tuple(100, 60, false));
}

TEST_F(Printing, ATemplateCannotWriteAndAFaultyOneSaysWhy) {
    const std::string change = "update INTransHdr set HeaderNote = 'changed'";
    // The file really exists, so its refusal is due to where it lies.
    write("../secret", "secret");
    // The fragments show which barrier stops each template: the SQL parser, the ban on several
    // commands, the read-only transaction, the folder check or the template's own rules. A
    // function that writes is caught although the statement is a plain select, and so is an
    // attempt to switch read-only off.
    const std::pair<std::string, const char*> cases[] = {
        {"@query q\n" + change, "syntax error"},
        {"@query q\ncommit", "syntax error"},
        {"@query q\nselect 1); " + change + "; (select 1", "multiple commands"},
        {"@query q\nwith x as (" + change + " returning 1) select 1", "read-only"},
        {"@query q\nselect QZ_MarkPrinted('IN', :SiteID, :Sys)", "read-only"},
        {"@query q\nselect set_config('transaction_read_only', 'off', true)", "read-write mode"},
        {"@include ../secret", "not in the reports folder"},
        {"@layout\n{{> ../secret}}", "not in the reports folder"},
        {"@include test.rpt", "takes itself in"},
        {"@layout\n{{#open}}", "faulty"},
        {"@layout lines", "no query lines"},
        {"@query q\nselect ?", ":Name"},
        {"@query q\nselect 1 as \"a b\"", "not a picture"},
        {"@page wide", "not understood"},
    };
    // The second round runs inside a transaction already open on the clerk's connection.
    // PostgreSQL refuses further statements in a failed transaction, so each error has to be
    // contained for the next case to run.
    for (const bool withinAForm : {false, true}) {
        // Held in an optional outside the inner loop so that it spans all the cases and the check
        // after them.
        std::optional<Transaction> form;
        if (withinAForm)
            form.emplace(clerk.context().db);
        for (const auto& [text, why] : cases) {
            SCOPED_TRACE(text);
            write("test.rpt", text);
            print();
            clerk.expect(why);
        }
        // The read-only setting must not stay behind on the session after the failed prints.
        EXPECT_EQ(clerk.context().sql.text("show transaction_read_only"), "off");
    }
}

TEST_F(Printing, OnlyFilesOfTheReportsFolderAreOpened) {
    write("../outside.rpt", "@layout\noutside");
    // Makes "reports2" next to "reports": comparing paths as plain text prefixes would take it for
    // a part of the folder.
    fs::create_directory(folder.string() + "2");
    write("../reports2/beside.rpt", "@layout\nbeside");
    // The link lies inside the folder but its target does not. The target is relative to the
    // link's own folder, so it reaches the file written above.
    fs::create_symlink("../outside.rpt", folder / "link.rpt");
    for (const std::string& name :
         std::vector<std::string>{"../outside.rpt", folder.parent_path() / "outside.rpt", "../reports2/beside.rpt",
                                  "link.rpt", "missing.rpt", ".", ""}) {
        db.run("update QZ_PRINTBUTTONREPORTFILE set ReportFile = ? where ReportID = 'TEST'", name);
        print();
        // Neither a preview nor a message may come up.
        ASSERT_EQ(clerk.waiting(), Waiting::Nothing) << name;
    }
}

TEST_F(Printing, EveryButtonGivesTheSlipOneTitle) {
    // The saved name is built from the query's row and keeps its ampersand as it is, unlike text
    // in a layout.
    write("test.rpt", "@name {{#q}}{{number}}{{/q}}\n@query q\nselect 'FG/1 & 2' as number\n@layout\n{{title}}");
    const PrintJob job{.reportId = "TEST",
                       .mode = PrintMode::Copy,
                       .title = "Product Receipt FG/Product",
                       .kind = "IN",
                       .site = issue.SiteID,
                       .sys = issue.Sys,
                       .heading = "Receive FG/Product"};
    clerk.open([job] { runProcedure([&](Context& ctx) { printDocument(ctx, job); }); });
    const Printout printed = clerk.closePreview(false);
    clerk.open([this] { MFPREVIEWBUTTON("TEST", "Receive FG/Product", issue.SiteID, issue.Sys); });
    const Printout previewed = clerk.closePreview(false);
    for (const Printout& slip : {printed, previewed}) {
        EXPECT_EQ(slip.title, "Receive FG/Product");
        EXPECT_THAT(slip.sections, ElementsAre("Receive FG/Product\n"));
        EXPECT_EQ(slip.name, "FG/1 & 2");
    }
}

using DocumentReports = Plant;

TEST_F(DocumentReports, TheReceiptSaysWhyItsRejectsWereRejected) {
    const std::string receipt = sql.text("select pg_temp.ReceiptOf(pg_temp.Usage('BAG1', '1', 'PO-BAGS', 20, 980, 20, "
                                         "15, 150, 15))");
    const Rows document = db.run("select SiteID, Sys from INTransHdr where TrNo = ?", receipt);
    const PrintJob job{.reportId = "8000801",
                       .mode = PrintMode::Copy,
                       .title = "Product Receipt FG/Product",
                       .kind = "IN",
                       .site = document.first(0).text(),
                       .sys = document.first(1).integer()};
    ScriptedUser& clerk = signIn("CLERK");
    clerk.open([&] { printDocument(clerk.context(), job); });
    // ElementsAre with one matcher also demands that the slip has a single section.
    EXPECT_THAT(clerk.closePreview(false).sections, ElementsAre(AllOf(HasSubstr("20.0000"), HasSubstr("Misprint"))));
}

TEST_F(DocumentReports, EveryButtonPrintsItsDocumentWithLinesAndApprovers) {
    struct Kind {
        int firstReport;
        const char *table, *marks, *lineText;
    };
    // marks and lineText are pieces of SQL, put into the query below to pick a document and the
    // line column to look for.
    const Kind kinds[] = {{8000701, "INTrans", "h.TransCode = 6 and Mf = 1", "d.ItemID"},
                          {8000801, "INTrans", "h.TransCode = 5 and Mf = 1", "d.ItemID"},
                          {8000901, "INTrans", "Mf = 3", "d.ItemID"},
                          {8001001, "MF_MCHTrans", "true", "d.OrderNo"},
                          {8001101, "MF_HATrans", "true", "d.McID"}};
    ScriptedUser& admin = signIn("ADMIN");
    for (const Kind& kind : kinds) {
        const Sql table(kind.table);
        const Rows document =
            db.run("select h.SiteID, h.Sys, TrNo, ?, Name from ?Hdr h join ?Dtl d using (SiteID, Sys) "
                   "join ?HdrApproval using (SiteID, Sys) join QZUsers u on LoginID = ApproverID "
                   "where ? and ? is not null",
                   Sql(kind.lineText), table, table, table, Sql(kind.marks), Sql(kind.lineText));
        ASSERT_FALSE(document.empty()) << kind.firstReport;
        // Each kind has five consecutive reports, such as 8000701 to 8000705, all tried on the
        // same document.
        for (int id = kind.firstReport; id < kind.firstReport + 5; ++id) {
            SCOPED_TRACE(id);
            const PrintJob job{std::to_string(id),         PrintMode::Copy, "Title", "IN", document.first(0).text(),
                               document.first(1).integer()};
            admin.open([&] { printDocument(admin.context(), job); });
            const Printout slip = admin.closePreview(false);
            // A leftover "{{" would mean a placeholder that was never filled in.
            EXPECT_THAT(
                slip.sections,
                ElementsAre(AllOf(HasSubstr(document.first(2).text()), HasSubstr(document.first(3).text()),
                                  HasSubstr(document.first(4).text()), HasSubstr("Total"), Not(HasSubstr("{{")))));
            // Saved under its number, one slip does not overwrite the last.
            EXPECT_EQ(slip.name, document.first(2).text());
        }
    }
}

} // namespace
} // namespace korva::test
