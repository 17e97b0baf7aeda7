#pragma once

#include "control_widget.h"
#include "screen.h"

class QScrollArea;

namespace korva::host {

/// Shows a WindowView, and turns keys and clicks into its inputs.
class WindowScreen : public Screen {
public:
    WindowScreen(Chain& chain, WindowView view);
    ~WindowScreen() override;

    void display(WindowView view);

    void takeKey(const Key& key) override;
    void dismiss() override;
    void cameBack() override;
    bool holdsEntry() const override { return view_.form; }
    QSize sizeHint() const override;

    // For its controls.
    const WindowView& view() const { return view_; }
    ControlWidget& control(int index) const { return *controls_[index]; }
    /// The children that take room: neither hidden, nor containers with nothing to show.
    std::vector<int> childrenOnScreen(int index) const;
    /// The input whose outcome is being displayed, or awaited.
    const Input& lastInput() const { return lastInput_; }
    /// Whether the user may change the text of that control right now.
    bool editing(int index) const { return index == view_.focus && !answered_; }
    void send(Input input);
    void sendInTurn(const Input& input);
    /// Has a key taken once more, after the input that it caused.
    void replay(const Key& key);
    /// Asks for the focus to go to another control, which then gets the key.
    void passOn(const Key& key, int index);
    /// Grows by that many pixels to the side, as far as the screen lets it.
    void widenBy(int pixels) { growTo({width() + pixels, 0}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool takesRoom(int index, bool kept) const;
    void displayControl(int index, bool onScreen, bool kept, std::vector<int>& outline);
    void showKept();
    void arrange();
    void placeFocus(bool placedAnew);
    ControlWidget* focused() const;

    WindowView view_;
    QScrollArea* scroller_;
    std::vector<ControlWidget*> controls_;
    std::vector<bool> onScreen_;
    /// Those that keep their room while hidden.
    std::vector<bool> kept_;
    /// All that the arrangement depends on, to tell when it must be made anew.
    std::vector<int> outline_;
    QSize needed_;
    Input lastInput_;
    bool answered_ = false;
    int clicked_ = -1;
};

} // namespace korva::host
