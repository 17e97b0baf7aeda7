#pragma once

#include "key.h"
#include "platform/thread/display.h"

#include <QLabel>

namespace korva::host {

class WindowScreen;

/// How keen a control is on spare room, in proportion to its neighbours. 0 keeps it at its own size.
struct Growth {
    int across = 0;
    int down = 0;
};

/// Shows one control of a window. It reports what the user does, and changes only when the window says so.
class ControlWidget {
public:
    virtual ~ControlWidget() = default;

    QWidget& widget() const { return widget_; }
    QLabel& prompt() const { return *prompt_; }
    const ControlView& view() const;

    /// Catches up with `view`.
    void display();
    /// Places its children anew.
    virtual void arrange() {}
    virtual Growth growth() const { return {}; }
    /// More than one line high.
    virtual bool tall() const { return false; }

    virtual void takeFocus() { widget_.setFocus(); }
    /// The window has placed the focus here, and not because of a click.
    virtual void selectText() {}
    /// True for a key that is this control's although the window has a use for it.
    virtual bool claims(const Key&) const { return false; }
    virtual void takeKey(const Key&) {}
    /// Its text, if the user has edited it since this was last asked.
    virtual std::optional<std::string> takeTyped() { return {}; }

protected:
    ControlWidget(QWidget& widget, WindowScreen& window, int index);

    virtual void refresh() = 0;
    /// Reports a key, whose turn it is.
    void send(Input::Action action, int number = 0);
    /// Reports what the mouse did, when its turn comes.
    void sendInTurn(Input::Action action, int number = 0, int amount = 0);

    WindowScreen& window_;
    const int index_;

private:
    QWidget& widget_;
    QLabel* prompt_;
};

/// A control that is a Qt widget of the given class.
template <class Widget>
class ControlAs : public Widget, public ControlWidget {
public:
    ControlAs(WindowScreen& window, int index) : ControlWidget(*this, window, index) {}
};

// The widgets belong to the window's screen.
ControlWidget* makeContainer(WindowScreen& window, int index);
ControlWidget* makeTextField(WindowScreen& window, int index);
ControlWidget* makeChooser(WindowScreen& window, int index);
ControlWidget* makeList(WindowScreen& window, int index);

} // namespace korva::host
