/*
 * Replays the windows of a scripted user as real Qt widgets on an offscreen display and reports
 * what a person would notice as bad layout. Ruler::follow keeps a stack of screens in step with
 * the user's sightings, measures a window when it first appears and reports it if it later changes
 * size. Ruler::hiddenInLists examines the lists of the topmost window for text that does not fit.
 * Both rest on the QApplication that the constructor sets up before any widget exists.
 */
#include "ruler.h"

#include "display/chain.h"
#include "display/look.h"
#include "display/window_screen.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>
#include <filesystem>
#include <fmt/core.h>
#include <fstream>
#include <map>

namespace korva::test {
namespace {

/// One for the whole run, as in the program, on the screen that the first ruler asks for. It is never destroyed, since
/// tests still run after it would be.
QApplication& application(QSize size) {
    // The lambda runs on the first call only, so the size given by later rulers has no effect.
    static QApplication* application = [size] {
        const std::filesystem::path screen = std::filesystem::temp_directory_path() /
                                             fmt::format("korva-screen-{}.json", QCoreApplication::applicationPid());
        QByteArray platform = "offscreen";
        // A default QSize is invalid, and then the plain offscreen platform is used without a
        // configuration file.
        if (size.isValid()) {
            // The stream is a temporary, so the file is written out and closed by the end of this
            // statement, before Qt reads it. Doubled braces come out as single ones in the JSON.
            std::ofstream(screen) << fmt::format(R"({{"screens": [{{"name": "screen", "x": 0, "y": 0, "width": {},
                                                 "height": {}, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}}]}})",
                                                 size.width(), size.height());
            platform += ":configfile=" + QByteArray(screen.c_str());
        }
        // Qt reads this variable while the application is constructed, so it has to be set before
        // that.
        qputenv("QT_QPA_PLATFORM", platform);
        // QApplication keeps references to argc and argv, so they must live as long as it does,
        // hence static.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // A screen of none cannot tell a window manager how large a window may be, and says so for every window.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (!message.contains("propagateSizeHints"))
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
        auto* made = new QApplication(argc, argv);
        std::filesystem::remove(screen);
        host::applyLook();
        return made;
    }();
    return *application;
}

std::string sizeOf(QSize size) {
    return fmt::format("{}x{}", size.width(), size.height());
}

} // namespace

// A window on the stack, with the measurements of its first appearance, against which later ones
// are compared.
struct Ruler::Shown {
    std::unique_ptr<host::WindowScreen> screen;
    QSize size;
    /// Of each named control, so that the one that widened can be named.
    std::map<QString, int> widths;
    // Limits a window to one report. The baseline is not renewed, so without this the same change
    // would come back at each further sighting.
    bool reported = false;

    void measure() {
        size = screen->size();
        for (const QWidget* control : screen->findChildren<QWidget*>())
            if (!control->objectName().isEmpty() && control->isVisible())
                widths[control->objectName()] = control->width();
    }
    // Gives " NAME 80>120" for a control that went from 80 to 120 pixels. The text is empty when
    // no named control grew wider, for instance if the window only became taller. Controls that
    // were hidden at the first measurement are left out.
    std::string widened() const {
        std::string names;
        for (const QWidget* control : screen->findChildren<QWidget*>())
            if (const auto was = widths.find(control->objectName());
                was != widths.end() && control->isVisible() && control->width() > was->second)
                names += fmt::format(" {} {}>{}", control->objectName().toStdString(), was->second, control->width());
        return names;
    }
};

// The chain that the screens are built on. Its answers are dropped, as the scripted user drives
// the windows and not these widgets.
struct Ruler::Parts {
    host::Chain chain{nullptr, [](const host::Answer&) {}};
};

// The chain is made in the body, so that the application exists before it.
Ruler::Ruler(QSize screen) {
    application(screen);
    parts_ = std::make_unique<Parts>();
}

// Takes the windows down from the top, as a window may have appeared over the one below it. A
// container's own destructor would not promise that order.
Ruler::~Ruler() {
    while (!shown_.empty())
        shown_.pop_back();
}

// A window passes through three stages: opening builds its screen, the next sighting displays and
// measures it, and those after that are compared with the measurements. The views are moved out of
// the sightings.
std::vector<std::string> Ruler::follow(ScriptedUser& user) {
    std::vector<std::string> changes;
    for (ScriptedUser::Sighting& sighting : user.takeSightings()) {
        using What = ScriptedUser::Sighting::What;
        if (sighting.what == What::Closed) {
            if (!shown_.empty())
                shown_.pop_back();
            continue;
        }
        // The program puts a window on the screen when it is first shown, in the size that it then asks for.
        if (sighting.what == What::Opened) {
            shown_.push_back({std::make_unique<host::WindowScreen>(parts_->chain, std::move(sighting.view))});
            continue;
        }
        if (shown_.empty())
            continue;
        Shown& top = shown_.back();
        // Copied now, because the view is moved away two lines further on and the report still
        // needs both.
        const std::string caption = sighting.view.caption;
        const std::string name = sighting.view.name;
        top.screen->display(std::move(sighting.view));
        if (!top.screen->isVisible()) {
            // The window beneath, if there is one, is passed along as the one to appear over.
            // Events are then processed so that pending layout work is done before the sizes are
            // taken.
            top.screen->appear(shown_.size() > 1 ? shown_[shown_.size() - 2].screen.get() : nullptr, false);
            QApplication::processEvents();
            top.measure();
            continue;
        }
        QApplication::processEvents();
        if (top.screen->size() != top.size && !top.reported) {
            changes.push_back(fmt::format(R"({} "{}" went from {} to {}, widened:{})", name, caption, sizeOf(top.size),
                                          sizeOf(top.screen->size()), top.widened()));
            top.reported = true;
        }
    }
    return changes;
}

// May differ from the size that this ruler asked for, if an earlier one had already set up the
// application.
QSize Ruler::screen() {
    return QGuiApplication::primaryScreen()->size();
}

// Looks at the window on top only. A text is reported once for each cell that cuts it, so it can
// occur repeatedly.
std::vector<std::string> Ruler::hiddenInLists() const {
    std::vector<std::string> hidden;
    if (shown_.empty())
        return hidden;
    for (const QTableView* list : shown_.back().screen->findChildren<QTableView*>()) {
        const std::string name = list->objectName().toStdString();
        if (list->horizontalScrollBar()->isVisible())
            hidden.push_back(name + " has a horizontal scroll bar");
        const QAbstractItemModel& cells = *list->model();
        for (int column = 0; column < cells.columnCount(); ++column) {
            // Padding is taken off on both sides: with a padding of 4, a column of 100 has room
            // for 92, so a text 92 wide passes and one of 93 is reported.
            const int room = list->columnWidth(column) - 2 * host::kPadding;
            for (int row = 0; row < cells.rowCount() && !list->isColumnHidden(column); ++row) {
                const QString text = cells.index(row, column).data().toString();
                if (list->fontMetrics().horizontalAdvance(text) > room)
                    hidden.push_back(fmt::format("{} cuts \"{}\" short", name, text.toStdString()));
            }
        }
    }
    return hidden;
}

} // namespace korva::test
