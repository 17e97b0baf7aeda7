/*
 * Opens the main window for a login on Qt's offscreen platform and checks which tiles and menu
 * entries are on, and what reason is given for those that are off. The fixture sets up the
 * process's QApplication, a copy of the plant and a connection to it; signIn builds a window on
 * that copy, and tiles reads the window's state. The last test changes rights in DBA.SEC through
 * that connection while the window is open.
 */
#include "display/look.h"
#include "main_window.h"
#include "support/plant.h"
#include "tile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace korva::test {
namespace {

/// The menu of a login, on a screen that nobody sees.
class MenuRights : public testing::Test {
protected:
    MenuRights() {
        // Qt picks its platform while the application object is constructed, so this has to be set
        // before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv as long as it lives, which is longer than
        // this constructor runs, so they are static.
        static int argc = 1;
        static char name[] = "test-program";
        static char* argv[] = {name, nullptr};
        // Left to the end of the process: destroyed among the other statics at exit, it would crash.
        if (QApplication::instance() == nullptr) {
            new QApplication(argc, argv);
            host::applyLook();
        }
    }

    std::unique_ptr<host::MainWindow> signIn(const std::string& login) {
        HostGlobals globals;
        globals.CurrentLogin = globals.UID = login;
        globals.DSN = plant.conninfo();
        return std::make_unique<host::MainWindow>(host::SignedIn{globals, login, "MAIN", "PACK", "2"});
    }

    /// Each tile by its caption: whether it opens, and its tip.
    static std::map<std::string, std::pair<bool, std::string>> tiles(const host::MainWindow& window) {
        // A snapshot: a change of rights shows only in a map read after it, which is why the last
        // test calls this anew for each look.
        std::map<std::string, std::pair<bool, std::string>> found;
        for (const host::Tile* tile : window.findChildren<host::Tile*>())
            found[tile->text().toStdString()] = {tile->isEnabled(), tile->toolTip().toStdString()};
        return found;
    }

    // Declared before db, which is opened with its conninfo, and so also destroyed after it.
    PlantCopy plant;
    Connection db{plant.conninfo(), "korva"};
};

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

TEST_F(MenuRights, GreysWhatTheLoginMayNotOpenAndSaysWhy) {
    const auto viewer = signIn("VIEWER");
    const auto shown = tiles(*viewer);
    // at() throws for a caption that no tile has, so a renamed or missing tile fails the test too.
    for (const char* process : {"Batch Posting", "Batch Unposting", "Order Actual Cost", "Calculate Variance",
                                "Close Orders", "Reopen Orders", "Variance Allocation"})
        EXPECT_FALSE(shown.at(process).first) << process;
    EXPECT_THAT(shown.at("Batch Posting").second, HasSubstr("needs the right \"Access\" of MF_BatchPost"));
    for (const char* browse : {"Material Issue", "Machine Usage", "Roll Labels", "Product Receipt",
                               "Receipt Inspection", "Hours Accounting", "Pending Approval"})
        EXPECT_THAT(shown.at(browse), Pair(true, IsEmpty())) << browse;

    const auto manager = signIn("MANAGER");
    for (const auto& [caption, state] : tiles(*manager))
        EXPECT_TRUE(state.first) << caption;
}

TEST_F(MenuRights, AMenuEntryThatTheLoginMayNotOpenIsOffAndTheKeyboardLearnsWhy) {
    const auto viewer = signIn("VIEWER");
    viewer->show();
    QMenu* approval = nullptr;
    for (QAction* menu : viewer->menuBar()->actions())
        if (menu->text() == "&Approval and Posting")
            approval = menu->menu();
    ASSERT_NE(approval, nullptr);
    std::map<std::string, bool> enabled;
    for (const QAction* entry : approval->actions())
        enabled[entry->text().toStdString()] = entry->isEnabled();
    // The map sorts by text and ElementsAre wants exactly these three, so an entry added to this
    // menu fails here.
    EXPECT_THAT(enabled, testing::ElementsAre(Pair("Batch &Posting", false), Pair("Batch &Unposting", false),
                                              Pair("Pending &Approval", true)));

    // Unlike exec(), popup() returns at once, so the test can go on to send keys.
    approval->popup({0, 0});
    const auto press = [&](Qt::Key key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(approval, &event);
        QApplication::processEvents();
        return viewer->statusBar()->currentMessage().toStdString();
    };
    // The letter of an entry that is off leads to it and opens nothing; the arrows lead to it and away again.
    EXPECT_THAT(press(Qt::Key_P, "p"), HasSubstr("needs the right \"Access\" of MF_BatchPost"));
    EXPECT_TRUE(approval->isVisible());
    EXPECT_THAT(press(Qt::Key_Down), HasSubstr("of MF_BatchUnpost"));
    EXPECT_THAT(press(Qt::Key_Up), HasSubstr("of MF_BatchPost"));
    // Up from the first entry wraps round to the last, Pending Approval, which is on and so leaves
    // no message.
    EXPECT_THAT(press(Qt::Key_Up), IsEmpty());
    // Wraps back to the first entry, so that a message stands again for hide() to clear.
    press(Qt::Key_Down);
    approval->hide();
    EXPECT_THAT(viewer->statusBar()->currentMessage().toStdString(), IsEmpty());
}

TEST_F(MenuRights, ReadsTheRightsAgainWhenItComesBackToTheFront) {
    const auto viewer = signIn("VIEWER");
    viewer->show();
    db.run("update DBA.SEC set Mask = 1 where LoginID = 'VIEWER' and AccessKey = 'MF_BatchPost'");
    db.run("update DBA.SEC set Mask = 0 where LoginID = 'VIEWER' and AccessKey = 'TMaterialIssue'");
    // The rights in the database have changed by now, but the window has not been activated since,
    // so its tiles still show the old ones.
    EXPECT_TRUE(tiles(*viewer).at("Material Issue").first);

    QApplication::setActiveWindow(viewer.get());
    QApplication::processEvents();
    EXPECT_TRUE(tiles(*viewer).at("Batch Posting").first);
    EXPECT_FALSE(tiles(*viewer).at("Material Issue").first);
}

} // namespace
} // namespace korva::test
