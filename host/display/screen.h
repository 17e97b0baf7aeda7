#pragma once

#include "key.h"

#include <QWidget>

#include <functional>

namespace korva::host {

class Chain;

/// One link of a chain: a window, a message box or a print preview.
class Screen : public QWidget {
public:
    /// What lies between the mouse and the controls.
    enum class Cover { None, Busy, Called };

    explicit Screen(Chain& chain);

    // The chain calls these on its innermost screen, and only while its thread waits.
    virtual void takeKey(const Key& key) = 0;
    /// The close box was clicked.
    virtual void dismiss() = 0;
    /// The user has returned from another chain or program.
    virtual void cameBack() {}

    /// Closing the program now would drop an entry in progress.
    virtual bool holdsEntry() const { return false; }

    /// Comes on screen: in front of `caller` if there is one, or else a step away from the program's other windows.
    void appear(Screen* caller, bool takeFocus);
    void setCover(Cover cover);

    /// Runs `deed` after all that the user did before, unless another screen is innermost by then.
    void inTurn(std::function<void()> deed);

protected:
    Chain& chain() const { return chain_; }
    /// Takes that size, or as much of it as a window may, and stays within the screen.
    void growTo(QSize size);
    bool event(QEvent* event) override;

private:
    void moveWithinScreen(QPoint corner);

    Chain& chain_;
    QWidget* cover_;
};

} // namespace korva::host
