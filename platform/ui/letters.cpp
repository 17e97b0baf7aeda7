#include "letters.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

namespace korva {
namespace {

/// Where a control stands among tabs: each tabs around it, with the page that it lies on.
using Place = std::vector<std::pair<int, int>>;

struct Holder {
    int index;
    const Place* place;
};

bool isCaptioned(Kind kind) {
    return kind == Kind::Button || kind == Kind::Check || kind == Kind::Page;
}

/// Whether Tab, and so a letter, stops at it. Tab passes over a read-only field, but not over a note that is only read:
/// the clerk scrolls it and copies from it.
bool isStop(const ControlView& control) {
    constexpr Kind kinds[] = {Kind::Entry, Kind::Memo, Kind::Check, Kind::Radios, Kind::Drop, Kind::Button, Kind::List};
    // The small buttons beside a field have keys of their own: F4 looks up, and Tab passes them by.
    const bool besideField =
        control.kind == Kind::Button && (control.icon == Icon::Lookup || control.icon == Icon::Clear);
    const bool field = control.kind != Kind::Button && control.kind != Kind::List;
    return std::ranges::count(kinds, control.kind) > 0 && !besideField &&
           !(field && control.readOnly && control.kind != Kind::Memo);
}

/// Whether a letter in its words takes the clerk anywhere: to a page, a check or a button, to a field that Tab stops
/// at, or to the first such field of a row.
bool leadsSomewhere(const WindowView& window, int index) {
    const ControlView& control = window.controls[index];
    if (isCaptioned(control.kind) || isStop(control))
        return true;
    return control.kind != Kind::Tabs && std::ranges::any_of(control.children, [&](int child) {
               return window.controls[child].shown && leadsSomewhere(window, child);
           });
}

/// A page that is the only one shown of its tabs, as in a wizard, has nothing to be turned from.
bool aloneOnItsTabs(const WindowView& window, int page) {
    for (const ControlView& tabs : window.controls)
        if (tabs.kind == Kind::Tabs && std::ranges::count(tabs.children, page) > 0)
            return std::ranges::count_if(tabs.children, [&](int other) { return window.controls[other].shown; }) == 1;
    return false;
}

/// Those that the focus reaches by a letter: fields, buttons, lists, pages, and a row that lends its prompt to its
/// first field.
bool wantsLetter(const WindowView& window, int index) {
    const ControlView& control = window.controls[index];
    if (control.kind == Kind::Page && aloneOnItsTabs(window, index))
        return false;
    constexpr Kind kinds[] = {Kind::Entry,  Kind::Memo, Kind::Check, Kind::Radios, Kind::Drop,
                              Kind::Button, Kind::List, Kind::Row,   Kind::Page};
    return std::ranges::count(kinds, control.kind) > 0 && leadsSomewhere(window, index);
}

char upperOf(char letter) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

bool isAlnum(char letter) {
    return std::isalnum(static_cast<unsigned char>(letter)) != 0;
}

/// Two controls are in sight together unless they lie on different pages of the same tabs.
bool meet(const Place& a, const Place& b) {
    for (const auto& [tabs, page] : a)
        for (const auto& [otherTabs, otherPage] : b)
            if (tabs == otherTabs && page != otherPage)
                return false;
    return true;
}

/// The places in the words where a letter could go, the starts of words first. A "&&" is an ampersand, not a mark.
std::vector<size_t> candidatesIn(const std::string& words) {
    std::vector<size_t> starts;
    std::vector<size_t> others;
    for (size_t at = 0; at < words.size(); ++at) {
        if (words[at] == '&')
            ++at;
        else if (isAlnum(words[at]))
            (at == 0 || !isAlnum(words[at - 1]) ? starts : others).push_back(at);
    }
    starts.insert(starts.end(), others.begin(), others.end());
    return starts;
}

void collect(const WindowView& window, int index, const Place& place, std::vector<std::pair<int, Place>>& found) {
    const ControlView& control = window.controls[index];
    found.emplace_back(index, place);
    for (size_t page = 0; page < control.children.size(); ++page) {
        const int child = control.children[page];
        if (control.kind != Kind::Tabs) {
            collect(window, child, place, found);
            continue;
        }
        // A page's tab is in sight wherever its tabs are; what is on it only while it is in front.
        found.emplace_back(child, place);
        Place inner = place;
        inner.emplace_back(index, static_cast<int>(page));
        for (const int onPage : window.controls[child].children)
            collect(window, onPage, inner, found);
    }
}

/// Takes the mark out of the words, leaving an ampersand that was written "&&".
void unmark(std::string& words) {
    for (size_t at = 0; at + 1 < words.size(); ++at) {
        if (words[at] == '&' && words[at + 1] != '&') {
            words.erase(at, 1);
            return;
        }
        if (words[at] == '&')
            ++at;
    }
}

} // namespace

char acceleratorIn(std::string_view words) {
    for (size_t at = 0; at + 1 < words.size(); ++at)
        if (words[at] == '&' && words[++at] != '&')
            return upperOf(words[at]);
    return 0;
}

std::string& wordsOf(ControlView& control) {
    return isCaptioned(control.kind) ? control.text : control.prompt;
}

bool hasKeyOfItsOwn(const WindowView& window, int index) {
    return window.controls[index].kind == Kind::Page || index == window.defaultButton || index == window.cancelButton;
}

std::vector<char> giveLetters(WindowView& window, const std::vector<char>& before) {
    std::vector<char> letters(window.controls.size(), 0);
    if (window.root < 0)
        return letters;
    std::vector<std::pair<int, Place>> controls;
    collect(window, window.root, {}, controls);

    std::map<char, std::vector<Holder>> taken;
    /// Where the newcomers' letters are to be marked, once all have been seated.
    std::map<int, size_t> placed;
    /// Those whose letter went to another: they may still find one that is free.
    std::vector<int> givenUp;
    std::vector<const std::pair<int, Place>*> wanting;
    for (const auto& entry : controls) {
        ControlView& control = window.controls[entry.first];
        if (!control.shown)
            continue;
        std::string& words = wordsOf(control);
        // A letter that would take the clerk nowhere, such as that of a field that is read-only for now, is not shown.
        if (acceleratorIn(words) != 0 && !leadsSomewhere(window, entry.first))
            unmark(words);
        if (const char letter = acceleratorIn(words); letter != 0)
            taken[letter].push_back({entry.first, &entry.second});
        else if (wantsLetter(window, entry.first) && !candidatesIn(words).empty())
            wanting.push_back(&entry);
    }

    const auto holdersMet = [&](char letter, const Place& place) {
        std::vector<Holder> met;
        std::ranges::copy_if(taken[letter], std::back_inserter(met),
                             [&](const Holder& holder) { return meet(*holder.place, place); });
        return met;
    };
    const auto give = [&](int index, const Place& place, size_t at) {
        std::string& words = wordsOf(window.controls[index]);
        const char letter = upperOf(words[at]);
        for (const Holder& holder : holdersMet(letter, place)) {
            unmark(wordsOf(window.controls[holder.index]));
            letters[holder.index] = kLetterGivenUp;
            placed.erase(holder.index);
            std::erase_if(taken[letter], [&](const Holder& other) { return other.index == holder.index; });
            givenUp.push_back(holder.index);
        }
        letters[index] = letter;
        taken[letter].push_back({index, &place});
        words.insert(at, 1, '&');
    };
    const auto placeFor = [&](const std::pair<int, Place>& entry, const auto& acceptable) {
        const std::string& words = wordsOf(window.controls[entry.first]);
        const std::vector<size_t> candidates = candidatesIn(words);
        const auto found = std::ranges::find_if(candidates, [&](size_t at) { return acceptable(words[at]); });
        return found != candidates.end() ? std::optional(*found) : std::nullopt;
    };

    // Those that had a letter keep it first, so that a newcomer cannot take it from them.
    std::vector<const std::pair<int, Place>*> newcomers;
    for (const auto* entry : wanting) {
        const char kept = entry->first < std::ssize(before) ? before[entry->first] : 0;
        const auto at = placeFor(
            *entry, [&](char letter) { return upperOf(letter) == kept && holdersMet(kept, entry->second).empty(); });
        if (at)
            give(entry->first, entry->second, *at);
        else
            newcomers.push_back(entry);
    }
    // A newcomer whose letters are all taken may still get one by moving other newcomers on to letters that are free
    // for them, and so on: the way pairs are found in a bipartite matching.
    std::set<char> tried;
    const std::function<bool(const std::pair<int, Place>&)> seat = [&](const std::pair<int, Place>& entry) {
        const std::string& words = wordsOf(window.controls[entry.first]);
        const std::vector<size_t> candidates = candidatesIn(words);
        const auto take = [&](size_t at) {
            taken[upperOf(words[at])].push_back({entry.first, &entry.second});
            placed[entry.first] = at;
            return true;
        };
        // A free letter first: moving another aside would change what it had for no gain.
        for (const size_t at : candidates)
            if (!tried.contains(upperOf(words[at])) && holdersMet(upperOf(words[at]), entry.second).empty())
                return take(at);
        for (const size_t at : candidates) {
            const char letter = upperOf(words[at]);
            const std::vector<Holder> met = holdersMet(letter, entry.second);
            // Controls on different pages may share a letter, and all of them must move for this one to have it.
            if (!tried.insert(letter).second || met.empty() ||
                !std::ranges::all_of(met, [&](const Holder& holder) { return placed.contains(holder.index); }))
                continue;
            const auto takenBefore = taken;
            const auto placedBefore = placed;
            for (const Holder& holder : met) {
                std::erase_if(taken[letter], [&](const Holder& other) { return other.index == holder.index; });
                placed.erase(holder.index);
            }
            if (std::ranges::all_of(met, [&](const Holder& holder) {
                    return seat(*std::ranges::find(controls, holder.index, &std::pair<int, Place>::first));
                }))
                return take(at);
            taken = takenBefore;
            placed = placedBefore;
        }
        return false;
    };
    // Those that have no other key are seated first, so that they need not take a letter away from one that has.
    std::stable_partition(newcomers.begin(), newcomers.end(),
                          [&](const auto* entry) { return !hasKeyOfItsOwn(window, entry->first); });
    for (const auto* entry : newcomers) {
        tried.clear();
        // None is free: one that has a key of its own goes without, any other takes one away from such a control.
        if (seat(*entry) || hasKeyOfItsOwn(window, entry->first))
            continue;
        const Place& place = entry->second;
        const auto at = placeFor(*entry, [&](char letter) {
            return std::ranges::all_of(holdersMet(upperOf(letter), place),
                                       [&](const Holder& holder) { return hasKeyOfItsOwn(window, holder.index); });
        });
        if (at)
            give(entry->first, place, *at);
    }
    for (const int index : givenUp) {
        tried.clear();
        const auto entry = std::ranges::find(controls, index, &std::pair<int, Place>::first);
        if (letters[index] == kLetterGivenUp && !placed.contains(index) &&
            !candidatesIn(wordsOf(window.controls[index])).empty())
            seat(*entry);
    }
    for (const auto& [index, at] : placed) {
        std::string& words = wordsOf(window.controls[index]);
        letters[index] = upperOf(words[at]);
        words.insert(at, 1, '&');
    }
    return letters;
}

} // namespace korva
