#include "display/pages.h"
#include "platform/report/report_template.h"
#include "process.h"
#include "support/plant.h"

#include <QGuiApplication>

namespace korva::test {
namespace {

/// What a scanner makes of the printed label of a roll: the label is saved as a PDF, as the preview does.
class LabelBarcode : public Plant {
protected:
    std::string scanned(const std::string& roll) {
        const std::optional<std::string> layout = readReportFile("MF_PrintLabel.rpt");
        EXPECT_TRUE(layout);
        const Printout label = fillTemplate(db, layout.value_or(""), {{"norolljadi", {roll, roll}}});
        EXPECT_EQ(label.name, roll);
        const host::Pages pages(label);
        EXPECT_EQ(pages.count(), 1) << "a label that runs onto a second sheet";

        const std::string pdf = folder.path() / "label.pdf";
        const std::string picture = folder.path() / "label";
        EXPECT_TRUE(pages.saveAsPdf(QString::fromStdString(pdf)));
        Process({"pdftoppm", "-r", "200", "-png", "-singlefile", pdf, picture}).readAll();
        return Process({"zbarimg", "--raw", "-q", "-Sdisable", "-Scode128.enable", picture + ".png"}).readAll();
    }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    const TemporaryFolder folder;
};

TEST_F(LabelBarcode, TheRollNumberIsPrintedAsACode128ThatScans) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);

    // With every line that a label may have, which leaves the barcode the least room.
    db.run("update MF_LabelHdr set NoRollAsal = 'REQ-ROLLS0P1', NOLA1 = 'LA-7' where NoRollJadi = 'REQ-ROLLS1P1'");
    EXPECT_EQ(scanned("REQ-ROLLS1P1"), "REQ-ROLLS1P1\n");
    // Characters that mean something in HTML or in an address, and a number too long for a module to a unit.
    for (const std::string roll : {"R&D 7#B?<1>%20", "REQ-ROLLS1P1-LANE4-CUT0007-REWOUND-2"}) {
        db.run("update MF_LabelHdr set NoRollJadi = ? where NoRollJadi = 'REQ-ROLLS1P1'", roll);
        EXPECT_EQ(scanned(roll), roll + "\n");
        db.run("update MF_LabelHdr set NoRollJadi = 'REQ-ROLLS1P1' where NoRollJadi = ?", roll);
    }
}

} // namespace
} // namespace korva::test
