/*
 * Keeps a thread-local pointer to the Context in force, set by the constructor and put back by the
 * destructor, so that exported procedures can find it. Windows are opened through call(), which
 * passes request and response in two fields of the Context. attempt() turns table, database and
 * arithmetic errors into a report and a false answer.
 */
#include "context.h"

#include <utility>

namespace korva {
namespace {

thread_local Context* threadContext = nullptr;

} // namespace

Context::Context(Connection& db, HostGlobals globals, Display& display)
    : Tables(db), db(db), display(display), GLO(std::move(globals)), outer_(std::exchange(threadContext, this)),
      tables_(all()) {}

// Contexts on a thread must end innermost first, or threadContext would point at one already gone.
Context::~Context() {
    threadContext = outer_;
}

Context& Context::current() {
    if (threadContext == nullptr)
        throw std::logic_error("A procedure was called on a thread without a Context");
    return *threadContext;
}

Context* Context::ofThisThread() {
    return threadContext;
}

Response Context::call(Request request, const std::function<void()>& procedure) {
    GLOBALREQUEST = request;
    // A procedure that opens no window must not answer with the response of an earlier one.
    GLOBALRESPONSE = Response::Cancelled;
    procedure();
    // A nested call ends here too, so a procedure that needs its request after opening another
    // window must copy it first.
    GLOBALREQUEST = Request::None;
    return GLOBALRESPONSE;
}

void Context::tell(const Message& message) {
    showInnermostWindow();
    display.tell(message);
}

bool Context::ask(const Message& question) {
    showInnermostWindow();
    return display.ask(question);
}

std::optional<Context::FieldPlace> Context::placeOf(Binding field) {
    for (FileManager* table : tables_)
        if (const ColumnInfo* column = table->ColumnOf(field))
            return FieldPlace{*table, *column};
    return std::nullopt;
}

void forgetRightsOnRefusal(Context& ctx, const SqlError& error) {
    if (error.state() == kNoRight)
        ctx.rights.reset();
}

bool attempt(Context& ctx, const std::function<void()>& step, const std::string& caption) {
    // Errors of other kinds pass through, among them Display::HangUp, which has to end all of the
    // thread's windows.
    try {
        step();
        return true;
    } catch (const TableError& error) {
        (error.handler != nullptr ? *error.handler : servicesInForce().errorHandler()).Report(ctx, error);
    } catch (const SqlError& error) {
        forgetRightsOnRefusal(ctx, error);
        // A met lock is shown as "Warning" whatever the caption; for other refusals an empty
        // caption also drops the icon.
        if (error.lockMet())
            ctx.tell(warning(error.what()));
        else
            ctx.tell({error.what(), caption, caption.empty() ? MessageIcon::None : MessageIcon::Stop});
    } catch (const ArithmeticError& error) {
        ctx.tell(warning(error.what()));
    }
    return false;
}

} // namespace korva
