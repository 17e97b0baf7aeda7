/*
 * Shows the menu twice, as a menu bar and as tiles, and runs what is chosen on separate threads.
 * The menu bar creates the records in doors_, the tiles add their widgets to them, and readRights
 * then enables or disables both from the login's masks. Entries, the rights editor and the
 * question before quitting all go through start, which keeps each thread in threads_ until it
 * ends. Closing only hides the window, after a question if a form is open, and the event loop is
 * left once threads_ is empty.
 */
#include "main_window.h"

#include "display/look.h"
#include "platform/rights/rights.h"
#include "platform/thread/context.h"
#include "tile.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <optional>

namespace korva::host {
namespace {

/// Hides when it is closed. Closing would destroy its window, and with it the keys typed just after the choice.
///
/// An entry that the login may not open is shown off, but the keyboard still reaches it, by the arrows or its letter,
/// and the status line then says why it does nothing: a tip would only show under the pointer.
class LastingMenu : public QMenu {
public:
    LastingMenu(const QString& title, QMainWindow& window) : QMenu(title, &window), window_(window) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        hide();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // The base class handles the key first, so that the active entry is already the one just
        // reached when the reason is looked up.
        QMenu::keyPressEvent(event);
        tellWhyOff();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        QMenu::mouseMoveEvent(event);
        tellWhyOff();
    }
    void showEvent(QShowEvent* event) override {
        QMenu::showEvent(event);
        tellWhyOff();
    }
    void hideEvent(QHideEvent* event) override {
        QMenu::hideEvent(event);
        if (std::exchange(told_, false))
            window_.statusBar()->clearMessage();
    }

private:
    // told_ is true while the status line holds a reason from this menu. Moving on to an enabled
    // entry, or to none, clears the line once. Without the flag, each move of the mouse over an
    // enabled entry would wipe out messages that came from elsewhere.
    void tellWhyOff() {
        const QAction* entry = activeAction();
        if (entry != nullptr && !entry->isEnabled()) {
            window_.statusBar()->showMessage(entry->statusTip());
            told_ = true;
        } else if (std::exchange(told_, false)) {
            window_.statusBar()->clearMessage();
        }
    }

    QMainWindow& window_;
    bool told_ = false;
};

QLabel* plainLabel(const QString& text, const QColor& ink, int points = 0) {
    auto* label = new QLabel;
    // Set before the text, since a QLabel otherwise guesses the format, and a name from the
    // database that looks like markup would be rendered instead of shown as it is. A size of 0
    // keeps the default font; a positive one also makes it bold.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    setColour(*label, ink);
    if (points > 0)
        label->setFont(QFont(label->font().family(), points, QFont::Bold));
    return label;
}

} // namespace

MainWindow::MainWindow(SignedIn user)
    : user_(std::move(user)), rights_(user_.globals.DSN, user_.globals.UID, user_.globals.PWD) {
    setWindowTitle("KORVA");
    // This must come before makeTiles, which looks up the door of each entry and finds only what
    // was added here.
    fillMenuBar();
    fillStatusBar();
    setCentralWidget(new QWidget);
    auto* layout = new QVBoxLayout(centralWidget());
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(makeBanner());
    layout->addWidget(makeTiles(), 1);
    // Takes the larger of the two hints in each direction, so that the labels of the status bar
    // fit too, and then caps the result at largestWindow().
    resize(sizeHint().expandedTo(statusBar()->sizeHint()).boundedTo(largestWindow()));
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8), this), &QShortcut::activated, this,
            &MainWindow::editRights);
    readRights();
}

bool MainWindow::readRights() {
    try {
        // The query runs before masks_ is cleared, so that a failed one leaves the masks last read
        // in force. A key without a row ends up absent from the map, which mayOpen treats as a
        // refusal.
        const Rows rows =
            rights_.run("select AccessKey, Mask from DBA.SEC where LoginID = ?", user_.globals.CurrentLogin);
        masks_.clear();
        for (int row = 0; row < rows.size(); ++row)
            masks_[rows.at(row, 0).text()] = static_cast<std::uint32_t>(rows.at(row, 1).integer());
    } catch (const std::exception&) {
        // The windows and the database ask again for themselves; until then the menu stays as it was.
        return false;
    }
    for (const Door& door : doors_) {
        const bool allowed = mayOpen(*door.entry);
        const QString tip =
            allowed ? QString()
                    : QString("Your login may not open this: it needs the right \"Access\" of %1.\n"
                              "A supervisor can grant it with Ctrl+F8.")
                          .arg(QString::fromUtf8(door.entry->rights.key.data(), std::ssize(door.entry->rights.key)));
        // One loop serves both ways into the entry. Each object passes just one of the two casts,
        // and a null pointer passes neither and is skipped.
        for (QObject* way : {static_cast<QObject*>(door.widget), static_cast<QObject*>(door.action)}) {
            if (auto* widget = qobject_cast<QWidget*>(way)) {
                widget->setEnabled(allowed);
                widget->setToolTip(tip);
            } else if (auto* action = qobject_cast<QAction*>(way)) {
                action->setEnabled(allowed);
                action->setToolTip(tip.isEmpty() ? action->text().remove('&') : tip);
                // The status line has one line, and the words of a closed entry are read there.
                action->setStatusTip(QString(tip).replace('\n', ' '));
            }
        }
    }
    return true;
}

// Bit 0 of the mask is the right "Access" that the tip names. A mask of 6, binary 110, grants
// other rights but not this one, so the entry stays closed; a mask of 7 opens it.
bool MainWindow::mayOpen(const MenuEntry& entry) const {
    const auto mask = masks_.find(std::string(entry.rights.key));
    return mask != masks_.end() && (mask->second & 1) != 0;
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes when the window loses the activation as well as when it gains it. Only the
    // gain is worth a query.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        readRights();
}

void MainWindow::editRights() {
    // The tile under the pointer, or else the one that has the focus: a tile that is disabled cannot take the focus.
    const auto at = [this](QWidget* widget) {
        // The check for null matters, because widgetAt and focusWidget both return null when there
        // is nothing to return. The result is then end(), and the next way of finding a tile is
        // tried.
        return std::ranges::find_if(doors_,
                                    [widget](const Door& door) { return widget != nullptr && door.widget == widget; });
    };
    auto door = at(QApplication::widgetAt(QCursor::pos()));
    if (door == doors_.end())
        door = at(focusWidget());
    if (door == doors_.end())
        return;
    // The rights are named by the words of the tile, without the menu's letter.
    std::string caption = door->entry->caption;
    std::erase(caption, '&');
    // The work runs on another thread, so it captures copies and opens a connection of its own
    // instead of using rights_. Reading the rights again afterwards shows a change to this login's
    // own rights at once.
    start(
        [globals = user_.globals, key = std::string(door->entry->rights.key), caption](Display& display) {
            Connection db(globals.DSN, globals.UID, globals.PWD);
            const auto ctx = std::make_unique<Context>(db, globals, display);
            // The series supplies all 32 slots, and the join leaves a null where a slot has no
            // name. string_agg skips nulls, so without coalesce the later names would move up.
            // With only A in slot 1 and C in slot 3, the list is "A||C" followed by 29 more bars,
            // and C is still the third.
            const std::string list =
                db.run("select string_agg(coalesce(r.Name, ''), '|' order by Slot) from generate_series(1, 32) Slot "
                       "left join DBA.AccessRight r on (r.AccessKey, r.Position) = (?, Slot)",
                       key)
                    .first()
                    .text();
            ds_SetAccess(*ctx, key, list, caption);
        },
        [this] { readRights(); });
}

void MainWindow::fillMenuBar() {
    menuBar()->addMenu("&File")->addAction("E&xit", QKeySequence("Ctrl+Q"), this, &QWidget::close);
    for (const Menu& menu : menus_) {
        auto* choices = new LastingMenu(menu.caption, *this);
        choices->setToolTipsVisible(true);
        menuBar()->addMenu(choices);
        // The door and the handler both keep the address of this entry. It must therefore be a
        // reference into menus_, which is const and lives as long as the window; a copy made by
        // the loop would leave them dangling.
        for (const MenuEntry& entry : menu.entries)
            doors_.push_back(
                {&entry, nullptr, choices->addAction(entry.caption, this, [this, &entry] { open(entry); })});
    }
}

void MainWindow::fillStatusBar() {
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setContentsMargins(kMargin, 0, kMargin, 0);
    for (const auto& [prompt, value] : {std::pair{"Login:", user_.globals.CurrentLogin},
                                        {"Site:", user_.site},
                                        {"Entity:", user_.entity},
                                        {"Period:", user_.period}}) {
        statusBar()->addWidget(plainLabel(prompt, colour::kFaintInk));
        QLabel* label = plainLabel(QString::fromStdString(value), colour::kInk);
        label->setContentsMargins(0, 0, 2 * kMargin, 0);
        statusBar()->addWidget(label);
    }
}

QWidget* MainWindow::makeBanner() const {
    auto* banner = new QWidget;
    banner->setAutoFillBackground(true);
    banner->setPalette(QPalette(colour::kAccent, colour::kAccent));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(2 * kMargin, kMargin + kGap, 2 * kMargin, kMargin + kGap);
    row->setSpacing(kMargin + kGap);
    row->addWidget(plainLabel("KORVA", colour::kPaper, 20));
    // The stretch of 1 gives this label all the spare width and so pushes the user's name to the
    // right edge.
    row->addWidget(plainLabel("Shop-floor transactions", colour::kAccentPale), 1);
    row->addWidget(plainLabel(QString::fromStdString(user_.name), colour::kPaper));
    return banner;
}

QWidget* MainWindow::makeTiles() {
    auto* tiles = new QWidget;
    auto* columns = new QHBoxLayout(tiles);
    columns->setContentsMargins(2 * kMargin, 2 * kMargin, 2 * kMargin, 2 * kMargin);
    columns->setSpacing(2 * kMargin);
    for (const Menu& menu : menus_) {
        auto* column = new QVBoxLayout;
        column->setSpacing(kGap + 2);
        column->addWidget(plainLabel(QString(menu.caption).remove('&'), colour::kFaintInk, 11));
        for (const MenuEntry& entry : menu.entries) {
            auto* tile = new Tile(QString(entry.caption).remove('&'), entry.purpose);
            connect(tile, &Tile::clicked, this, [this, &entry] { open(entry); });
            // Doors are matched by the address of the entry, as both loops walk the same menus_.
            // fillMenuBar has made a door for every entry, so the result is used without a check.
            std::ranges::find_if(doors_, [&entry](const Door& door) { return door.entry == &entry; })->widget = tile;
            column->addWidget(tile);
        }
        // Takes up the room left under a shorter column, so that its tiles stay at the top, level
        // with those beside it.
        column->addStretch();
        columns->addLayout(column, 1);
    }
    return tiles;
}

void MainWindow::start(std::function<void(Display&)> work, std::function<void()> ended) {
    // An empty place goes into the list first, so that the callback below can capture the iterator
    // it needs to remove it. A std::list keeps that iterator valid while other threads are added
    // and removed.
    const auto thread = threads_.emplace(threads_.end());
    thread->emplace(this, std::move(work), [this, thread, ended = std::move(ended)] {
        threads_.erase(thread);
        ended();
        // When quit() found threads still at work, the last of them to end leaves the event loop
        // here.
        if (quitting_ && threads_.empty())
            QApplication::exit();
    });
}

void MainWindow::open(const MenuEntry& entry) {
    // Asked again, since a supervisor may have taken the right away since the menu last looked.
    readRights();
    // If the database could not be asked just now, the masks last read decide.
    if (!mayOpen(entry))
        return;
    std::string window = entry.caption;
    std::erase(window, '&');
    start([globals = user_.globals, procedure = entry.procedure, window](Display& display) {
        // The optional lets the connection be made inside the try and yet outlive it. The catch
        // thus covers only the connecting, and not what the procedure may throw.
        std::optional<Connection> db;
        try {
            db.emplace(globals.DSN, globals.UID, globals.PWD, window);
        } catch (const ConnectionError&) {
            // The server went away since signing in, which the windows at work report in these words and under this
            // caption, as they do any failure of the driver.
            display.tell({kConnectionLost, "File Error", MessageIcon::Stop});
            return;
        }
        // Declared after db, so that it is destroyed before the connection it was given.
        const auto ctx = std::make_unique<Context>(*db, globals, display);
        procedure();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Refused in both cases, because the window has to outlive its threads: their callbacks still
    // use threads_ and quitting_.
    event->ignore();
    if (std::ranges::any_of(threads_, [](const auto& thread) { return thread->holdsEntry(); }))
        askToQuit();
    else
        quit();
}

void MainWindow::askToQuit() {
    // Closing the window again while the question is still open does nothing, so there is one
    // question at a time.
    if (std::exchange(asking_, true))
        return;
    // The work writes the answer and the callback reads it, both after this method has returned,
    // so they share its ownership. It starts as false, so work that ends without an answer leaves
    // the program running.
    const auto yes = std::make_shared<bool>(false);
    start(
        [yes](Display& display) {
            *yes = display.ask({"A form is still open, and what has not been completed in it will be dropped.|"
                                "Quit all the same?",
                                "Quit KORVA", MessageIcon::Question});
        },
        [this, yes] {
            asking_ = false;
            if (*yes)
                quit();
        });
}

// The program ends with its last thread, which may first have a half-entered document to clear away.
void MainWindow::quit() {
    // Set before the threads are told to hang up, so that the callback of the last one finds it
    // true and exits. With no thread left no callback would come, which is why the empty list is
    // handled here as well.
    quitting_ = true;
    hide();
    for (auto& thread : threads_)
        thread->hangUp();
    if (threads_.empty())
        QApplication::exit();
}

} // namespace korva::host
