#pragma once

#include "platform/thread/context.h"

// The helper procedures of the global data library.
namespace korva {

/// A configuration switch of the whole plant, or `fallback` where it has no row.
std::string GETCONFIG(Context& ctx, std::string_view name, std::string_view fallback = {});

/// The same read as a number; a value that is no number counts as 0.
int GETCONFIG(Context& ctx, std::string_view name, int fallback);

/// Whether any approver has approved the document. That locks it, even while its own flag is not yet set.
bool GETDETAILAPPROVED(Context& ctx, const std::string& site, int sys, std::string_view kind);

/// Counts the process's open menu windows: 1 when one opens, 0 when it closes.
void SETCOUNTWINDOW(int opened);
int openWindowCount();

/// Has a menu window counted for as long as it lives.
struct CountedWindow {
    CountedWindow() { SETCOUNTWINDOW(1); }
    ~CountedWindow() { SETCOUNTWINDOW(0); }
    CountedWindow(const CountedWindow&) = delete;
    CountedWindow& operator=(const CountedWindow&) = delete;
};

/// Keeps track of the guarded windows that are in use: mode 1 when one opens, 2 when it closes.
void MYACCESSECURITY(int mode, const std::string& procedure);
std::vector<std::string> proceduresInUse();

} // namespace korva
