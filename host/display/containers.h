#pragma once

#include <QLayout>

#include <vector>

namespace korva::host {

class WindowScreen;

enum class Prompts {
    Inline,  ///< A control without a prompt starts at the left edge.
    InFront, ///< It lines up with the controls that have one.
};

/// Gives `parent` a new layout, with these controls of `window` one below the other.
QLayout* stack(QWidget& parent, const WindowScreen& window, const std::vector<int>& controls, Prompts prompts);

/// Starts the fields of all the forms that stand one under another in a page or column, in groups or not, at one edge.
void alignForms(const WindowScreen& window, int column);

} // namespace korva::host
