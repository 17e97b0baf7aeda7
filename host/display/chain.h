#pragma once

#include "platform/thread/display.h"
#include "screen.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <variant>

namespace korva::host {

/// What a waiting thread is told: an input to its window, or the outcome of a question or a preview.
using Answer = std::variant<Input, bool>;

/// The screens of one thread, each called by the one before. It lives on the Qt thread.
///
/// Whatever the user does in any of them joins one queue, and is handed to the innermost screen only while the thread
/// waits. So a key always meets the focus and the enabling that the keys before it brought about.
class Chain : public QObject {
public:
    /// Keys that reach `launcher` before the first screen has the keyboard were typed ahead for this chain.
    Chain(QWidget* launcher, std::function<void(Answer)> answer);
    ~Chain() override;

    // What the thread asks for.
    void push(std::unique_ptr<Screen> screen);
    void pop();
    Screen& innermost() { return *links_.back().screen; }
    /// Brings on screen whatever is not there yet.
    void present();
    /// The thread waits for an answer from the innermost screen.
    void await();

    // What the screens ask for.
    void hold(Screen& screen, std::function<void()> deed);
    /// Puts a key back at the head of the queue.
    void replay(Key key);
    void answer(Answer answer);

    bool holdsEntry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Link {
        std::unique_ptr<Screen> screen;
        /// It was shown so as to take the keyboard, and the window manager has not handed it over yet.
        bool awaitsKeyboard = false;
    };
    struct Deed {
        QPointer<Screen> screen;
        std::function<void()> run;
    };

    bool owns(const QWindow* window) const;
    bool takesKeysOf(const QWindow* window) const;
    void releaseLauncher();
    void hold(Key key);
    void deliver();
    void keyboardMoved(QWindow* window);
    void seeOff();
    void updateCovers();

    QPointer<QWidget> launcher_;
    std::function<void(Answer)> answer_;
    std::vector<Link> links_;
    std::vector<Link> leaving_;
    std::deque<std::variant<Key, Deed>> held_;
    bool waiting_ = false;
    bool delivering_ = false;
    bool userAway_ = false;
    QTimer busySoon_;
    QTimer leavingCheck_;
    QDeadlineTimer leavingDeadline_;
};

} // namespace korva::host
