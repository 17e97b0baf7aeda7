#pragma once

#include "support/plant.h"

namespace korva::test {

/// How to call an exported procedure the way its caller does.
struct Opener {
    /// Fills the buffers that the procedure works on. False when the plant no longer has such a document.
    using Subject = std::function<bool(Context&)>;

    std::string procedure;
    std::function<void()> call;
    Subject subject;
    /// Those that open a window.
    std::vector<Request> requests = {Request::None};

    /// False when there is nothing to call the procedure on.
    bool open(ScriptedUser& user, Request request) const;
};

/// One for every exported procedure that shows something.
const std::vector<Opener>& openers();

/// The demo plant with the few documents that the openers need besides its own, and with list layouts kept in a file of
/// the test's own.
class AllWindows : public Plant {
protected:
    AllWindows();
    ~AllWindows() override;

private:
    INIClass layouts_;
    INIClass* layoutsBefore_;
};

} // namespace korva::test
