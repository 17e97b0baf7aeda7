#pragma once

#include "platform/ui/window.h"

namespace korva {

/// A line of text that says what a month-end run is doing, with a busy bar for as long as the database works.
class ProgressLine : public Control {
public:
    explicit ProgressLine(Window& window);

    /// Shows `waitText` while `run` lasts. False, after the reason has been shown, when the database refused it.
    bool during(std::string waitText, const Handler& run);
    void say(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
    Control& bar_;
};

/// The whole of a process dialog's OK: the run, the message that it returns, and the end of the dialog.
/// A run that was refused has nothing to report.
void runAndClose(Window& dialog, ProgressLine& progress, std::string waitText, const std::function<Message()>& run);

} // namespace korva
