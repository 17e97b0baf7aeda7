#include "chain.h"

#include <QApplication>
#include <QMenu>
#include <QWindow>

#include <algorithm>

namespace korva::host {

using namespace std::chrono_literals;

/// How long a window manager may take to move the keyboard from one window to another.
constexpr auto kHandOverTime = 3s;

Chain::Chain(QWidget* launcher, std::function<void(Answer)> answer) : launcher_(launcher), answer_(std::move(answer)) {
    busySoon_.setSingleShot(true);
    busySoon_.setInterval(300ms);
    connect(&busySoon_, &QTimer::timeout, this, &Chain::updateCovers);
    leavingCheck_.setInterval(10ms);
    connect(&leavingCheck_, &QTimer::timeout, this, &Chain::seeOff);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Chain::keyboardMoved);
    qApp->installEventFilter(this);
    busySoon_.start();
}

Chain::~Chain() {
    // The screens cause events as they go.
    qApp->removeEventFilter(this);
    qApp->disconnect(this);
    releaseLauncher();
}

void Chain::push(std::unique_ptr<Screen> screen) {
    links_.push_back({std::move(screen)});
}

void Chain::pop() {
    waiting_ = false;
    leaving_.push_back(std::move(links_.back()));
    links_.pop_back();
    leavingDeadline_.setRemainingTime(QGuiApplication::platformName() == "xcb" ? kHandOverTime : 0s);
    leavingCheck_.start();
    updateCovers();
    seeOff();
}

void Chain::present() {
    // A window must not snatch the keyboard from somebody who is typing in another chain.
    QWindow* active = QGuiApplication::focusWindow();
    const bool takeFocus = active == nullptr || takesKeysOf(active);
    Screen* caller = nullptr;
    for (Link& link : links_) {
        if (!link.screen->isVisible()) {
            link.screen->appear(caller, takeFocus);
            link.awaitsKeyboard = takeFocus;
            // The window manager may never give it the keyboard, and the menu must not stay deaf then.
            if (launcher_)
                QTimer::singleShot(takeFocus ? kHandOverTime : 0s, this, &Chain::releaseLauncher);
        }
        caller = link.screen.get();
    }
    updateCovers();
}

void Chain::await() {
    waiting_ = true;
    present();
    deliver();
}

void Chain::hold(Screen& screen, std::function<void()> deed) {
    held_.emplace_back(Deed{&screen, std::move(deed)});
    deliver();
}

void Chain::hold(Key key) {
    held_.emplace_back(std::move(key));
    deliver();
}

void Chain::replay(Key key) {
    key.replayed = true;
    held_.emplace_front(std::move(key));
}

void Chain::answer(Answer answer) {
    if (!std::exchange(waiting_, false))
        return;
    busySoon_.start();
    answer_(std::move(answer));
}

bool Chain::holdsEntry() const {
    return std::ranges::any_of(links_, [](const Link& link) { return link.screen->holdsEntry(); });
}

void Chain::deliver() {
    if (std::exchange(delivering_, true))
        return;
    while (waiting_ && !held_.empty()) {
        const auto next = std::move(held_.front());
        held_.pop_front();
        if (const Key* key = std::get_if<Key>(&next))
            innermost().takeKey(*key);
        else if (const Deed& deed = std::get<Deed>(next); deed.screen == &innermost())
            deed.run();
    }
    delivering_ = false;
}

bool Chain::owns(const QWindow* window) const {
    const auto shows = [&](const Link& link) { return link.screen->windowHandle() == window; };
    return window != nullptr && (std::ranges::any_of(links_, shows) || std::ranges::any_of(leaving_, shows));
}

bool Chain::takesKeysOf(const QWindow* window) const {
    // An open menu looks after itself. Keys still on their way to one that has closed belong to the window beneath it,
    // and so do those for the open list of a drop.
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr)
        return false;
    if (window != nullptr && window->type() == Qt::Popup)
        window = window->transientParent();
    return owns(window) || (launcher_ && launcher_->windowHandle() == window);
}

void Chain::releaseLauncher() {
    if (launcher_)
        std::exchange(launcher_, nullptr)->unsetCursor();
}

bool Chain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
    case QEvent::KeyPress:
        // A key reaches the window before any widget in it. Accepting the override keeps Qt's shortcuts from firing.
        if (!takesKeysOf(qobject_cast<QWindow*>(watched)))
            return false;
        if (const auto* key = static_cast<QKeyEvent*>(event); key->type() == QEvent::KeyPress)
            hold({key->key(), key->modifiers(), key->text(), key->timestamp()});
        event->accept();
        return true;
    case QEvent::InputMethod: {
        // Accented letters come this way, and must keep their place among the others.
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        if (text.isEmpty() || !takesKeysOf(QGuiApplication::focusWindow()))
            return false;
        hold({.text = text});
        return true;
    }
    default:
        return false;
    }
}

void Chain::keyboardMoved(QWindow* window) {
    if (!owns(window)) {
        // The keyboard is nowhere for a moment while it passes from one screen to the next.
        userAway_ = userAway_ || window != nullptr || leaving_.empty();
        return;
    }
    const bool first = launcher_ != nullptr;
    releaseLauncher();
    for (auto* links : {&links_, &leaving_})
        for (Link& link : *links)
            link.awaitsKeyboard = link.awaitsKeyboard && link.screen->windowHandle() != window;
    if (links_.empty())
        return;

    Screen& screen = innermost();
    if (screen.windowHandle() != window && screen.isVisible())
        screen.activateWindow();
    if (std::exchange(userAway_, false) && !first)
        hold(screen, [&screen] { screen.cameBack(); });
}

// Keys on their way to a window that vanishes are lost. So a closed screen stays until the keyboard has moved on.
void Chain::seeOff() {
    const auto hasKeyboard = [](const Link& link) {
        return link.screen->isVisible() && link.screen->windowHandle() == QGuiApplication::focusWindow();
    };
    const bool needed = std::ranges::any_of(leaving_, hasKeyboard);
    if (leavingDeadline_.hasExpired() || (!needed && std::ranges::none_of(leaving_, &Link::awaitsKeyboard))) {
        leavingCheck_.stop();
        std::exchange(leaving_, {}).clear();
        return;
    }
    for (auto link = links_.rbegin(); needed && link != links_.rend(); ++link)
        if (link->screen->isVisible())
            return link->screen->activateWindow();
}

void Chain::updateCovers() {
    const bool busy = !waiting_ && !busySoon_.isActive();
    if (launcher_)
        launcher_->setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
    for (const Link& link : links_) {
        const Screen::Cover idle = &link == &links_.back() ? Screen::Cover::None : Screen::Cover::Called;
        link.screen->setCover(busy ? Screen::Cover::Busy : idle);
    }
}

} // namespace korva::host
