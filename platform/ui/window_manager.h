#pragma once

#include "window.h"

namespace korva {

/// The frame of every procedure that opens a window: it takes the request, runs the window and leaves the response.
///
/// A window declares its controls as members and lays them out in its constructor, which asks nothing of the database;
/// reading starts in Init. The record buffers are at hand by their prefixes.
class WindowManager : public Window, protected Buffers {
public:
    WindowManager(Context& ctx, std::string name, std::string caption);

    /// Runs the window until it closes, and leaves its response in GLOBALRESPONSE.
    void Run();

    /// Reads the lists and descriptions again.
    virtual void Reset() { refreshControls(); }

    /// Closes the window with the response "completed".
    void complete();
    /// Asked before anything else. When it answers false, the window does not open and the request stays as it was.
    void admitWhen(std::function<bool()> check) { admission_ = std::move(check); }

    bool viewOnly() const override { return request == Request::View; }

    const Request request;

protected:
    /// Reads what the window needs. False when it is not to open. Lists and drop lists are filled afterwards.
    virtual bool Init() { return true; }
    /// The window is on the screen.
    virtual void Open() {}
    /// Runs before each input is handled.
    virtual void TakeEvent() {}
    /// The window has closed, or Init has ended without opening it.
    virtual void Kill() {}

    /// An OK button that Enter presses, and a Cancel or Exit button that closes the window and that Esc presses.
    Control& okButton(std::string name = "OK", std::string caption = "OK");
    Control& cancelButton(std::string name = "CANCEL", std::string caption = "Cancel", Icon icon = Icon::Cancel);

    Response response() const { return response_; }

    /// Whether the login may insert into or update this table, as the database grants it. A login whose rights only
    /// let it look holds no such grant, and is told so here, before anything is written.
    bool mayWrite(const FileManager& table, Request what);

    Connection& db;
    ScratchCursor& sql;
    HostGlobals& GLO;
    ModuleVariables& Glo;

private:
    void runAdmitted();

    std::function<bool()> admission_;
    Response response_ = Response::Cancelled;
};

/// Runs the body of an exported procedure. A refused statement ends it with a message. A lost connection ends all the
/// thread's windows with one message, and so, without one, does a display that hangs up.
void runProcedure(const std::function<void(Context&)>& body);

/// The whole body of an exported procedure that opens a window: runWindow<IssueBrowse>().
template <class Manager, class... Arguments>
void runWindow(const Arguments&... arguments) {
    runProcedure([&](Context& ctx) { Manager(ctx, arguments...).Run(); });
}

} // namespace korva
