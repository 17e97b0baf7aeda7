#pragma once

#include "platform/thread/display.h"

namespace korva::test {

/// The controls that can be seen without turning a page, in the order of the layout. A page at the back shows its tab.
std::vector<int> inSight(const WindowView& window);

/// Whether the user can put the focus on it.
bool takesFocus(const ControlView& control);

/// What is wrong with a window as it stands: its focus, its names and its accelerators.
std::vector<std::string> flawsOf(const WindowView& window);

} // namespace korva::test
