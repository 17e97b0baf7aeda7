#include "main_window.h"

#include "display/look.h"
#include "platform/beldu/context.h"
#include "tile.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>

namespace korva::host {
namespace {

/// Hides when it is closed. Closing would destroy its window, and with it the keys typed just after the choice.
class LastingMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        hide();
    }
};

QLabel* plainLabel(const QString& text, const QColor& ink, int points = 0) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    setColour(*label, ink);
    if (points > 0)
        label->setFont(QFont(label->font().family(), points, QFont::Bold));
    return label;
}

} // namespace

MainWindow::MainWindow(SignedIn user) : user_(std::move(user)) {
    setWindowTitle("KORVA");
    fillMenuBar();
    fillStatusBar();
    setCentralWidget(new QWidget);
    auto* layout = new QVBoxLayout(centralWidget());
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(makeBanner());
    layout->addWidget(makeTiles(), 1);
    resize(sizeHint().expandedTo(statusBar()->sizeHint()).boundedTo(largestWindow()));
}

void MainWindow::fillMenuBar() {
    menuBar()->addMenu("&File")->addAction("E&xit", QKeySequence("Ctrl+Q"), this, &QWidget::close);
    for (const Menu& menu : menus()) {
        auto* choices = new LastingMenu(menu.caption, this);
        menuBar()->addMenu(choices);
        for (const MenuEntry& entry : menu.entries)
            choices->addAction(entry.caption, this, [this, entry] { open(entry); });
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
    row->addWidget(plainLabel("Shop-floor transactions", colour::kAccentPale), 1);
    row->addWidget(plainLabel(QString::fromStdString(user_.name), colour::kPaper));
    return banner;
}

QWidget* MainWindow::makeTiles() {
    auto* tiles = new QWidget;
    auto* columns = new QHBoxLayout(tiles);
    columns->setContentsMargins(2 * kMargin, 2 * kMargin, 2 * kMargin, 2 * kMargin);
    columns->setSpacing(2 * kMargin);
    for (const Menu& menu : menus()) {
        auto* column = new QVBoxLayout;
        column->setSpacing(kGap + 2);
        column->addWidget(plainLabel(QString(menu.caption).remove('&'), colour::kFaintInk, 11));
        for (const MenuEntry& entry : menu.entries) {
            auto* tile = new Tile(QString(entry.caption).remove('&'), entry.purpose);
            connect(tile, &Tile::clicked, this, [this, entry] { open(entry); });
            column->addWidget(tile);
        }
        column->addStretch();
        columns->addLayout(column, 1);
    }
    return tiles;
}

void MainWindow::start(std::function<void(Display&)> work, std::function<void()> ended) {
    const auto thread = threads_.emplace(threads_.end());
    thread->emplace(this, std::move(work), [this, thread, ended = std::move(ended)] {
        threads_.erase(thread);
        ended();
        if (quitting_ && threads_.empty())
            QApplication::exit();
    });
}

void MainWindow::open(const MenuEntry& entry) {
    start([globals = user_.globals, procedure = entry.procedure](Display& display) {
        Connection db(globals.DSN, globals.UID, globals.PWD);
        const auto ctx = std::make_unique<Context>(db, globals, display);
        procedure();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (std::ranges::any_of(threads_, [](const auto& thread) { return thread->holdsEntry(); }))
        askToQuit();
    else
        quit();
}

void MainWindow::askToQuit() {
    if (std::exchange(asking_, true))
        return;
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
    quitting_ = true;
    hide();
    for (auto& thread : threads_)
        thread->hangUp();
    if (threads_.empty())
        QApplication::exit();
}

} // namespace korva::host
