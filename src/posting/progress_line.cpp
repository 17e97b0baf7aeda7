#include "progress_line.h"

namespace korva {

ProgressLine::ProgressLine(Window& window) : Control(window, Kind::Column), bar_(window.busyBar().hide().keepRoom()) {
    contain({&window.label("").named("STRMSG").textFrom([this] { return text_; }), &bar_});
}

bool ProgressLine::during(std::string waitText, const Handler& run) {
    return attempt(window_.ctx, [&] {
        // Ended by a destructor, so that the bar is not still moving behind the message of a failure.
        struct Waiting {
            ~Waiting() {
                line.say("");
                line.bar_.hide();
            }
            ProgressLine& line;
        } waiting{*this};

        say(std::move(waitText));
        bar_.show();
        window_.redisplay();
        run();
    });
}

void runAndClose(Window& dialog, ProgressLine& progress, std::string waitText, const std::function<Message()>& run) {
    Message report;
    if (progress.during(std::move(waitText), [&] { report = run(); }))
        dialog.tell(report);
    dialog.close();
}

} // namespace korva
