/*
 * Prints a table of 50 rows and a second section to a PDF, then reads the file back with pdfinfo
 * and pdftotext to check page size, page breaks, headings and page numbers.
 */
#include "display/pages.h"
#include "platform/values/text.h"
#include "process.h"

#include <QGuiApplication>
#include <fmt/core.h>
#include <gmock/gmock.h>

namespace korva::test {
namespace {

using testing::HasSubstr;

TEST(Pages, ALongTableRepeatsItsHeadingAndLosesNoLineAndEachSectionStartsAPage) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    const QGuiApplication application(argc, argv);

    constexpr int kLines = 50;
    std::string table = "<table><thead><tr><th>Quantity</th></tr></thead>";
    for (int line = 1; line <= kLines; ++line)
        table += fmt::format("<tr><td>Roll-{:02}</td></tr>", line);
    const host::Pages pages({.sections = {table + "</table>", "Signatures"}, .pageWidthMm = 297, .pageHeightMm = 210});

    const TemporaryFolder folder;
    const std::string file = folder.path() / "report.pdf";
    // The folder "missing" was never made: a file that cannot be written gives false.
    EXPECT_FALSE(pages.saveAsPdf(QString::fromStdString(folder.path() / "missing" / "report.pdf")));
    ASSERT_TRUE(pages.saveAsPdf(QString::fromStdString(file)));

    // pdfinfo gives points, 72 to the inch: 297 mm / 25.4 * 72 is about 842, and 210 mm about 595.
    EXPECT_THAT(Process({"pdfinfo", file}).readAll(), HasSubstr("842 x 595"));
    // pdftotext ends each page with a form feed, so sheets.at(1) is page 2.
    const std::vector<std::string> sheets = split(Process({"pdftotext", "-layout", file, "-"}).readAll(), "\f");
    ASSERT_EQ(pages.count(), 3);
    EXPECT_THAT(sheets.at(1), AllOf(HasSubstr("Quantity"), HasSubstr("Page 2 of 3"), Not(HasSubstr("Signatures"))));
    EXPECT_THAT(sheets.at(2), HasSubstr("Signatures"));
    for (int line = 1; line <= kLines; ++line) {
        // Two digits, since an unpadded Roll-1 would also be found in Roll-10.
        const std::string roll = fmt::format("Roll-{:02}", line);
        EXPECT_EQ(std::ranges::count_if(sheets, [&](auto& sheet) { return sheet.find(roll) != sheet.npos; }), 1)
            << roll;
    }
}

} // namespace
} // namespace korva::test
