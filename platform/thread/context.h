#pragma once

#include "display.h"
#include "globals.h"
#include "platform/sql/scratch_cursor.h"
#include "records.h"
#include "services.h"

#include <cstdint>
#include <map>
#include <optional>

namespace korva {

class Window;

/// What a window is opened for.
enum class Request { None = 0, Insert = 1, Change = 2, Delete = 3, Select = 4, View = 6 };
enum class Response { None = 0, Completed = 1, Cancelled = 2 };

/// What the rights kit has read about the login.
struct KnownRights {
    std::string name;
    int level = 0;
    std::map<std::string, std::uint32_t> masks;
};

/// Everything that belongs to one thread: its connection, record buffers, request and response, and variables.
/// While it lives, it is the context of the thread that made it.
class Context : public Tables {
public:
    Context(Connection& db, HostGlobals globals, Display& display);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// For exported procedures, which hand it on by reference.
    static Context& current();
    /// Null on a thread that has none.
    static Context* ofThisThread();

    /// Opens a window for a request and gives its response: ctx.call(Request::Change, FMATERIALISSUEDTL).
    Response call(Request request, const std::function<void()>& procedure);

    void tell(const Message& message);
    bool ask(const Message& question);

    /// The buffer in which a field lies, and its column; nothing for a working value.
    struct FieldPlace {
        FileManager& table;
        const ColumnInfo& column;
    };
    std::optional<FieldPlace> placeOf(Binding field);

    Connection& db;
    ScratchCursor sql{db};
    Display& display;

    HostGlobals GLO;
    ModuleVariables Glo;
    Request GLOBALREQUEST = Request::None;
    Response GLOBALRESPONSE = Response::None;

    ErrorStatusClass errorStatus;
    std::optional<KnownRights> rights;
    /// By form and control, the values of the record that each form saved last.
    std::map<std::string, std::map<std::string, Value>> history;
    /// The windows that are running, the innermost last.
    std::vector<Window*> windows;

private:
    void showInnermostWindow();

    Context* outer_;
    std::vector<FileManager*> tables_;
};

/// The database's refusal of an action for want of a right.
inline constexpr const char* kNoRight = "KV406";
/// After that refusal the rights are read again, so that the window takes the right away at its next event: a
/// supervisor has revoked it since the window last read them.
void forgetRightsOnRefusal(Context& ctx, const SqlError& error);

/// Runs a step that the rest does not depend on. If the database refuses it, shows why and answers false.
bool attempt(Context& ctx, const std::function<void()>& step, const std::string& caption = "File Error");

} // namespace korva
