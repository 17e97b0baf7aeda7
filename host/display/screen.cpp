/*
 * Places windows on the screen, keeps them inside it and puts a cover over their controls while
 * input is barred. `appear` and `growTo` both end in `moveWithinScreen`, which allows for the
 * window's frame. A click on the close box closes nothing by itself; it queues `dismiss` through
 * the chain.
 */
#include "screen.h"

#include "chain.h"
#include "look.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace korva::host {
namespace {

/// The frame that a window manager is likely to add; its true size is only known once the window shows.
constexpr QMargins kFrame(4, 32, 4, 8);

// Called screens become dialogs in `appear`, so only the first window of a chain is counted.
int chainsOnScreen() {
    return static_cast<int>(std::ranges::count_if(QApplication::topLevelWidgets(), [](QWidget* window) {
        return window->isVisible() && dynamic_cast<Screen*>(window) != nullptr && window->windowType() == Qt::Window;
    }));
}

} // namespace

Screen::Screen(Chain& chain) : chain_(chain), cover_(new QWidget(this)) {
    setAttribute(Qt::WA_KeyboardFocusChange);
    cover_->setAttribute(Qt::WA_NoMousePropagation);
    cover_->setPalette(QPalette(Qt::black, QColor(0x40, 0x48, 0x58, 0x28)));
    cover_->hide();
}

void Screen::appear(Screen* caller, bool takeFocus) {
    constexpr int kStep = 24;
    // With three chains showing, the fourth opens 72 pixels down and right of the centre; after
    // five the steps start over.
    QPoint centre = screen()->availableGeometry().center() + QPoint(kStep, kStep) * (chainsOnScreen() % 5);
    if (caller != nullptr) {
        centre = caller->geometry().center();
        setWindowFlags(Qt::Dialog);
        // There is no window handle to attach to the caller until the native window exists.
        create();
        windowHandle()->setTransientParent(caller->windowHandle());
    }
    setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
    resize(sizeHint().boundedTo(largestWindow()));
    moveWithinScreen(centre - rect().center() - QPoint(kFrame.left(), kFrame.top()));
    show();
}

void Screen::growTo(QSize size) {
    // The present size is applied last, so a window never shrinks here, even if it exceeds the
    // limit.
    size = size.boundedTo(largestWindow()).expandedTo(this->size());
    if (size == this->size() || isMaximized())
        return;
    resize(size);
    moveWithinScreen(pos());
}

void Screen::moveWithinScreen(QPoint corner) {
    const QRect room = screen()->availableGeometry();
    const QSize framed = size().grownBy(kFrame);
    // The left and top edges win if the window is larger than the room, which keeps its title bar
    // in reach.
    move(std::max(room.left(), std::min(corner.x(), room.right() - framed.width())),
         std::max(room.top(), std::min(corner.y(), room.bottom() - framed.height())));
}

void Screen::setCover(Cover cover) {
    cover_->setCursor(cover == Cover::Busy ? Qt::WaitCursor : Qt::ArrowCursor);
    cover_->setAutoFillBackground(cover == Cover::Called);
    cover_->setVisible(cover != Cover::None);
    // Controls created after the cover lie above it until it is raised.
    if (cover != Cover::None)
        cover_->raise();
}

void Screen::inTurn(std::function<void()> deed) {
    chain_.hold(*this, std::move(deed));
}

bool Screen::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Close:
        // Only the thread takes a screen away.
        event->ignore();
        inTurn([this] { dismiss(); });
        return true;
    case QEvent::Resize:
        // The cover is in no layout, so it has to follow the window's size by hand.
        cover_->setGeometry(rect());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace korva::host
