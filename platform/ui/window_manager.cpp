/*
 * Takes a window from the caller's request to the response it leaves behind. Run asks for
 * admission, then runAdmitted goes through Init, the event loop and Kill in that order; the
 * response stays Cancelled unless complete was called. runProcedure stands around this and decides
 * whether a lost connection or a hang-up ends here or travels on to the caller.
 */
#include "window_manager.h"

namespace korva {

WindowManager::WindowManager(Context& ctx, std::string name, std::string caption)
    : Window(ctx, std::move(name), std::move(caption)), Buffers(ctx), request(ctx.GLOBALREQUEST), db(ctx.db),
      sql(ctx.sql), GLO(ctx.GLO), Glo(ctx.Glo) {}

void WindowManager::Run() {
    struct Named {
        Named(Context& ctx, const std::string& name) : status(ctx.errorStatus) {
            errors.SetProcedureName(status, name);
        }
        ~Named() { errors.SetProcedureName(status); }
        ErrorClass& errors = servicesInForce().errorHandler();
        ErrorStatusClass& status;
    } named(ctx, name());

    if (!admission_ || admission_()) {
        // The constructor has already copied the request into a member, so the global can be
        // emptied for whatever this window calls.
        ctx.GLOBALREQUEST = Request::None;
        ctx.GLOBALRESPONSE = Response::None;
        runAdmitted();
    }
    ctx.GLOBALRESPONSE = response_;
}

void WindowManager::runAdmitted() {
    try {
        bool ready = false;
        attempt(ctx, [&] {
            if (!Init())
                return;
            loadControls();
            ready = true;
        });
        if (ready)
            run([this] { Open(); }, [this] { TakeEvent(); });
    } catch (const Display::HangUp&) {
        // The user is gone but the database is not: a half-entered record is still cleared away.
        attempt(ctx, [this] { Kill(); });
        // Travels on so that the windows around this one are ended too.
        throw;
    }
    // Reached also when Init answered false or stopped at a refused statement, so Kill must cope
    // with a window that is only half set up.
    attempt(ctx, [this] { Kill(); });
}

void WindowManager::complete() {
    response_ = Response::Completed;
    close();
}

bool WindowManager::mayWrite(const FileManager& table, Request what) {
    // A grant on a single column is enough for a yes.
    if (sql.exists("select where has_any_column_privilege(?::text, ?::text)", "DBA." + std::string(table.Info().name),
                   what == Request::Insert ? "INSERT" : "UPDATE"))
        return true;
    tell({"Your rights let you look at this, not change it.|A supervisor can grant you more.", "Access Restricted",
          MessageIcon::Stop});
    return false;
}

Control& WindowManager::okButton(std::string name, std::string caption) {
    Control& ok = button(std::move(name), std::move(caption), Icon::Ok);
    setDefaultButton(ok);
    return ok;
}

Control& WindowManager::cancelButton(std::string name, std::string caption, Icon icon) {
    Control& cancel = button(std::move(name), std::move(caption), icon).onAccepted([this] { close(); });
    setCancelButton(cancel);
    return cancel;
}

void runProcedure(const std::function<void(Context&)>& body) {
    Context& ctx = Context::current();
    // An inner procedure passes a lost connection or a hang-up on, so the message appears once,
    // from the outermost.
    const bool outermost = ctx.errorStatus.procedures.empty();
    try {
        try {
            if (attempt(ctx, [&] { body(ctx); }))
                return;
        } catch (const ConnectionError& error) {
            if (!outermost)
                throw;
            ctx.tell({error.what(), "File Error", MessageIcon::Stop});
        }
    } catch (const Display::HangUp&) {
        if (!outermost)
            throw;
    }
    ctx.GLOBALRESPONSE = Response::Cancelled;
}

} // namespace korva
