#pragma once

#include <vector>

namespace korva::host {

/// In a caption, "&" marks the letter that chooses it.
struct MenuEntry {
    const char* caption;
    const char* purpose;
    void (*procedure)();
};

struct Menu {
    const char* caption;
    std::vector<MenuEntry> entries;
};

/// The procedures of the library that no window opens.
std::vector<Menu> menus();

} // namespace korva::host
