/*
 * Declares the screen for notices and yes-or-no questions.
 */
#pragma once

#include "platform/thread/display.h"
#include "screen.h"

class QPushButton;

namespace korva::host {

class MessageScreen : public Screen {
public:
    enum class Buttons { Ok, YesNo };

    MessageScreen(Chain& chain, const Message& message, Buttons buttons);

    void takeKey(const Key& key) override;
    void dismiss() override;

private:
    QPushButton* addButton(const QString& caption, bool outcome);
    void pointAt(QPushButton* button);

    // Stays null for a notice, which is how the key handling tells it from a question.
    QPushButton* yes_ = nullptr;
    /// No, or OK.
    QPushButton* other_ = nullptr;
};

} // namespace korva::host
