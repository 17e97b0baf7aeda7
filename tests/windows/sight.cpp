#include "sight.h"

#include "platform/ui/letters.h"

#include <algorithm>
#include <fmt/core.h>
#include <map>
#include <set>

namespace korva::test {
namespace {

void collect(const WindowView& window, int index, bool onlyInSight, std::vector<int>& found) {
    const ControlView& control = window.controls[index];
    if (onlyInSight && !control.shown)
        return;
    found.push_back(index);
    for (const int child : control.children) {
        if (!onlyInSight || control.kind != Kind::Tabs || child == control.children[control.choice])
            collect(window, child, onlyInSight, found);
        else if (window.controls[child].shown)
            found.push_back(child);
    }
}

std::string captionOf(const ControlView& control) {
    const bool captioned = control.kind == Kind::Button || control.kind == Kind::Check || control.kind == Kind::Page;
    return captioned ? control.text : control.prompt;
}

/// These can afford to lose their letter to a button: Ctrl+Tab turns to a page, and what is typed in a list goes to its
/// locator.
bool hasAnotherKey(const WindowView& window, const ControlView& control) {
    const bool locator = control.kind == Kind::Row && window.controls[control.children.front()].name == "LOCATOR";
    return control.kind == Kind::Page || locator;
}

/// Two lists may each have their Insert, Change and Delete: the focus decides whose are meant.
bool mayShareLetter(const WindowView& window, const ControlView& a, const ControlView& b) {
    if (a.kind == Kind::Button && b.kind == Kind::Button)
        return a.icon == b.icon && (a.icon == Icon::Insert || a.icon == Icon::Change || a.icon == Icon::Delete);
    return (a.kind == Kind::Button && hasAnotherKey(window, b)) || (b.kind == Kind::Button && hasAnotherKey(window, a));
}

} // namespace

std::vector<int> inSight(const WindowView& window) {
    std::vector<int> found;
    collect(window, window.root, true, found);
    return found;
}

bool takesFocus(const ControlView& control) {
    constexpr Kind kinds[] = {Kind::Entry, Kind::Memo, Kind::Check, Kind::Radios, Kind::Drop, Kind::Button, Kind::List};
    return control.shown && control.enabled && std::ranges::count(kinds, control.kind) > 0;
}

std::vector<std::string> flawsOf(const WindowView& window) {
    std::vector<std::string> flaws;
    const std::vector<int> visible = inSight(window);
    if (std::ranges::count(visible, window.focus) == 0 || !takesFocus(window.controls[window.focus]))
        flaws.emplace_back("nothing in sight has the focus");

    std::vector<int> all;
    collect(window, window.root, false, all);
    std::set<std::string> names;
    for (const int index : all)
        if (const std::string& name = window.controls[index].name; !name.empty() && !names.insert(name).second)
            flaws.push_back("two controls are named " + name);

    // A row shows its prompt in front of its first field, which has none of its own.
    std::map<int, int> lentBy;
    for (const int index : all)
        if (const ControlView& row = window.controls[index]; row.kind == Kind::Row && !row.prompt.empty())
            lentBy[row.children.front()] = index;
    const auto wordsBefore = [&](int index) {
        const std::string& own = captionOf(window.controls[index]);
        return own.empty() && lentBy.contains(index) ? captionOf(window.controls[lentBy[index]]) : own;
    };

    std::map<char, std::vector<const ControlView*>> byLetter;
    for (const int index : visible) {
        const ControlView& control = window.controls[index];
        const char letter = acceleratorIn(captionOf(control));
        if (acceleratorIn(wordsBefore(index)) == 0 && takesFocus(control) && !control.readOnly &&
            !wordsBefore(index).empty() && !hasKeyOfItsOwn(window, index))
            flaws.push_back(fmt::format(R"("{}" has no accelerator)", wordsBefore(index)));
        if (letter == 0 || !control.enabled)
            continue;
        for (const ControlView* other : byLetter[letter])
            if (!mayShareLetter(window, *other, control))
                flaws.push_back(
                    fmt::format(R"("{}" and "{}" share an accelerator)", captionOf(*other), captionOf(control)));
        byLetter[letter].push_back(&control);
    }
    return flaws;
}

} // namespace korva::test
