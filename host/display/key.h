#pragma once

#include <QCoreApplication>
#include <QKeyEvent>

namespace korva::host {

/// A key press that can be kept until its turn comes.
struct Key {
    int code = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
    /// When it was pressed, in milliseconds from any fixed moment. Its turn may come much later.
    quint64 pressedAt = 0;
    /// It is being taken a second time, and must not be put back again.
    bool replayed = false;

    bool alt() const { return modifiers.testFlag(Qt::AltModifier); }
    bool control() const { return modifiers.testFlag(Qt::ControlModifier); }
    bool shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool enter() const { return code == Qt::Key_Return || code == Qt::Key_Enter; }
    bool printable() const { return !alt() && !control() && !text.isEmpty() && text.front().isPrint(); }

    /// 1 for the arrows that lead to the next of several things, -1 for those that lead back, else 0.
    int arrow() const {
        if (code == Qt::Key_Down || code == Qt::Key_Right)
            return 1;
        return code == Qt::Key_Up || code == Qt::Key_Left ? -1 : 0;
    }

    void sendTo(QObject* receiver) const {
        QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        QCoreApplication::sendEvent(receiver, &event);
    }
};

} // namespace korva::host
