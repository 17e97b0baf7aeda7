#include "sight.h"

#include "platform/ui/letters.h"

#include <algorithm>
#include <cctype>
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

/// Two lists may each have their Insert, Change and Delete: the focus decides whose are meant. Nothing else shares.
bool mayShareLetter(const ControlView& a, const ControlView& b) {
    const auto listButton = [](const ControlView& control) {
        return control.kind == Kind::Button &&
               (control.icon == Icon::Insert || control.icon == Icon::Change || control.icon == Icon::Delete);
    };
    return listButton(a) && a.icon == b.icon;
}

/// Where Tab stops. A read-only field is passed over, a note that is only read is not: it is scrolled and copied.
bool isStop(const ControlView& control) {
    const bool field = control.kind != Kind::Button && control.kind != Kind::List;
    const bool besideField =
        control.kind == Kind::Button && (control.icon == Icon::Lookup || control.icon == Icon::Clear);
    return takesFocus(control) && !besideField && !(field && control.readOnly && control.kind != Kind::Memo);
}

/// Whether a letter in its words takes the focus somewhere, or presses or turns something.
bool leadsSomewhere(const WindowView& window, int index) {
    const ControlView& control = window.controls[index];
    if (control.kind == Kind::Button || control.kind == Kind::Check || control.kind == Kind::Page)
        return true;
    if (!control.enabled)
        return true; // It leads where it will once it is enabled; the walk sees it then.
    return isStop(control) || std::ranges::any_of(control.children, [&](int child) {
               return window.controls[child].shown && control.kind != Kind::Tabs && leadsSomewhere(window, child);
           });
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

    // A page, the default button and Cancel have keys of their own: they may go without a letter when the window has
    // none left of their words.
    std::set<char> inUse;
    for (const int index : all)
        if (window.controls[index].shown)
            inUse.insert(acceleratorIn(captionOf(window.controls[index])));
    const auto oneIsFree = [&](const std::string& words) {
        return std::ranges::any_of(words, [&](char letter) {
            return std::isalnum(static_cast<unsigned char>(letter)) != 0 &&
                   !inUse.contains(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
        });
    };

    std::set<int> alone;
    for (const int index : visible)
        if (const ControlView& tabs = window.controls[index]; tabs.kind == Kind::Tabs)
            if (std::ranges::count_if(tabs.children, [&](int page) { return window.controls[page].shown; }) == 1)
                alone.insert(tabs.children[tabs.choice]);

    std::map<char, std::vector<const ControlView*>> byLetter;
    for (const int index : visible) {
        const ControlView& control = window.controls[index];
        const char letter = acceleratorIn(captionOf(control));
        // A wizard shows one page at a time: there is nothing to turn to.
        const bool wantsOne = control.kind == Kind::Page ? control.enabled && !alone.contains(index) : isStop(control);
        const std::string& words = wordsBefore(index);
        if (wantsOne && !words.empty() && acceleratorIn(words) == 0 &&
            (!hasKeyOfItsOwn(window, index) || oneIsFree(words)))
            flaws.push_back(fmt::format(R"("{}" has no accelerator)", words));
        if (letter == 0)
            continue;
        if (!leadsSomewhere(window, index))
            flaws.push_back(fmt::format(R"(the accelerator of "{}" leads nowhere)", captionOf(control)));
        if (!control.enabled)
            continue;
        for (const ControlView* other : byLetter[letter])
            if (!mayShareLetter(*other, control))
                flaws.push_back(
                    fmt::format(R"("{}" and "{}" share an accelerator)", captionOf(*other), captionOf(control)));
        byLetter[letter].push_back(&control);
    }
    return flaws;
}

} // namespace korva::test
