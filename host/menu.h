#pragma once

#include "rights_lists.h"

#include <vector>

namespace korva::host {

/// In a caption, "&" marks the letter that chooses it.
struct MenuEntry {
    const char* caption;
    const char* purpose;
    void (*procedure)();
    /// The rights key whose "Access" right opens it: the window's own, or for a process the menu's. It comes from the
    /// rights map, so that a key the map lacks does not compile.
    RightsKey rights;
};

struct Menu {
    const char* caption;
    std::vector<MenuEntry> entries;
};

/// The procedures of the library that no window opens.
std::vector<Menu> menus();

} // namespace korva::host
