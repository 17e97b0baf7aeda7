#pragma once

#include "platform/thread/context.h"

// The access-rights kit. A login's rights to a window are a mask stored under the window's key; a login without a row
// for a key has no rights to it. The kit answers from memory, since windows ask at every event.
namespace korva {

inline constexpr int kSupervisorLevel = 3;

/// Names the table that holds the masks, before any window opens.
void ds_SetPath(std::string table);
/// Lets go of that table: from then on no login is found to have any rights.
void ds_CloseTables();
/// The table for use in a statement; empty while there is none.
Sql rightsTable();

std::uint32_t ds_Allowed(Context& ctx, const std::string& key);
int ds_CurrentLevel(Context& ctx);
std::string ds_CurrentName(Context& ctx);

/// Reads the login's rights again.
void ds_Refresh(Context& ctx);

/// Lets a supervisor edit every login's rights to a key. `list` names the 32 rights, with "|" between them, and
/// `window` names the window they govern, as the supervisor knows it.
void ds_SetAccess(Context& ctx, const std::string& key, std::string_view list, std::string_view window);

/// Shows the kit's message of this name.
void ds_SecwinMessage(Context& ctx, std::string_view name);

inline bool isSupervisor(Context& ctx) {
    return ds_CurrentLevel(ctx) == kSupervisorLevel;
}

} // namespace korva
