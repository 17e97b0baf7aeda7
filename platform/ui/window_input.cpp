// What keys and clicks do in a window, and where they leave the focus.

#include "window.h"

#include <algorithm>
#include <cctype>

namespace korva {
namespace {

using Action = Input::Action;

bool hasAccelerator(std::string_view text, int letter) {
    for (size_t mark = text.find('&'); mark < text.size() - 1 && !text.empty(); mark = text.find('&', mark + 2))
        if (text[mark + 1] != '&')
            return letter < 128 && std::toupper(static_cast<unsigned char>(text[mark + 1])) == std::toupper(letter);
    return false;
}

} // namespace

void Window::take(const Input& input) {
    Control* target = input.control >= 0 ? controls_.at(input.control).get() : focus_;
    switch (input.action) {
    case Action::Activated:
    case Action::RightsEditor:
    case Action::History:
        for (auto [handler, end] = handlers_.equal_range(input.action); handler != end; ++handler)
            handler->second();
        return;
    case Action::Escape:
    case Action::Close:
        return cancel();
    case Action::Tab:
    case Action::BackTab:
        if (commit())
            if (Control* next = nextStop(input.action == Action::Tab ? 1 : -1))
                moveTo(*next);
        return;
    case Action::Enter:
        return pressEnter();
    case Action::Complete:
        return defaultButton_ != nullptr ? press(*defaultButton_) : pressEnter();
    case Action::Accelerator:
        return accelerate(input.number);
    case Action::TurnPage:
        return turnPage(input.number);
    default:
        break;
    }

    if (target == nullptr)
        return;
    switch (input.action) {
    case Action::Lookup:
        if (target->lookupButton_ != nullptr)
            press(*target->lookupButton_);
        return;
    case Action::Press:
        return press(*target);
    case Action::Focus:
        if (target != focus_ && commit() && target->takesFocus())
            moveTo(*target);
        return;
    case Action::Scroll:
    case Action::ResizeColumn:
    case Action::MoveColumn:
        target->take(input);
        return;
    default:
        if (!commit() || !target->usable())
            return;
        if (target != focus_ && target->takesFocus())
            moveTo(*target);
        if (!target->take(input) && input.action == Action::Choose)
            choose(*target, input.number);
    }
}

/// Accepts what was typed into the focused field. False when the field keeps the focus or sends it elsewhere: the key
/// that was to leave it then does nothing more.
bool Window::commit() {
    if (focus_ == nullptr || !focus_->draft_)
        return true;
    Control& field = *focus_;
    const Picture::Reading reading = field.picture_.read(*field.draft_);
    if (!reading.problem.empty()) {
        tell(warning(reading.problem));
        select(field);
        return false;
    }
    noteEdit();
    return field.enter(reading.value) && !closing_;
}

void Window::cancel() {
    if (cancelButton_ == nullptr)
        close();
    else
        press(*cancelButton_);
}

void Window::pressEnter() {
    Control* const from = focus_;
    if (from != nullptr && from->look_.kind == Kind::Button)
        return press(*from);
    if (from != nullptr && from->take({Action::Enter}))
        return;

    // An OK that only this very entry makes available is not what the user was aiming at.
    const bool completes = defaultButton_ != nullptr && defaultButton_->usable();
    if (!commit())
        return;
    if (completes)
        press(*defaultButton_);
    else if (Control* next = nextStop(1))
        moveTo(*next);
}

void Window::press(Control& control) {
    // A half-typed code must not keep the user from the lookup that would complete it.
    const bool leavesField = &control != cancelButton_ && (focus_ == nullptr || &control != focus_->lookupButton_);
    if ((leavesField && !commit()) || !control.usable())
        return;
    // What still stands in the field would be lost by Cancel like any other entry.
    if (&control == cancelButton_ && focus_ != nullptr && focus_->draft_)
        noteEdit();
    if (control.look_.kind == Kind::Button) {
        control.accept();
    } else if (control.look_.kind == Kind::Check && !control.isReadOnly()) {
        moveTo(control);
        noteEdit();
        control.enter(control.binding_.blank());
    }
}

void Window::choose(Control& control, int number) {
    if (control.look_.kind == Kind::Tabs) {
        openPage(control, number);
    } else if (number >= 0 && number < static_cast<int>(control.options_.size()) && !control.isReadOnly() &&
               control.offers(control.options_[number])) {
        noteEdit();
        control.enter(Value(control.options_[number].value));
    }
}

/// Where several controls share a letter, a button comes before a tab or a prompt. One on a page gives way unless the
/// focus is on that page too: Alt+D among a document's lines must not delete a remark.
void Window::accelerate(int letter) {
    // What was just typed may be what enables the button. Cancel alone must work whatever was typed.
    const auto answers = [&](const Control& control) {
        ControlView view;
        control.describe(view);
        const bool captioned = view.kind == Kind::Button || view.kind == Kind::Check || view.kind == Kind::Page;
        const char given = control.index_ < std::ssize(letters_) ? letters_[control.index_] : 0;
        const bool marked = given != 0 ? letter < 128 && given == std::toupper(letter)
                                       : hasAccelerator(captioned ? view.text : view.prompt, letter);
        return view.shown && view.enabled && (view.kind == Kind::Page ? control.parent_ : &control)->onPageInFront() &&
               marked;
    };
    if (cancelButton_ != nullptr && answers(*cancelButton_))
        return cancel();
    if (!commit())
        return;

    std::vector<Control*> candidates = inLayoutOrder();
    std::erase_if(candidates, [&](const Control* control) { return !answers(*control); });
    if (candidates.empty())
        return;
    Control& control = *std::ranges::min(candidates, {}, [this](const Control* candidate) {
        int pagesAway = 0;
        for (const Control* around = candidate->parent_; around != nullptr; around = around->parent_)
            if (around->look_.kind == Kind::Page && (focus_ == nullptr || !around->contains(*focus_)))
                ++pagesAway;
        return std::pair(candidate->look_.kind != Kind::Button, pagesAway);
    });
    if (control.look_.kind == Kind::Button || control.look_.kind == Kind::Check) {
        press(control);
    } else if (control.look_.kind == Kind::Page) {
        const std::vector<Control*>& pages = control.parent_->children_;
        openPage(*control.parent_, static_cast<int>(std::ranges::find(pages, &control) - pages.begin()));
    } else if (Control* stop = firstStopIn(control)) {
        moveTo(*stop);
    }
}

/// Turns the tabs around the focus, or else the first in the window.
void Window::turnPage(int step) {
    Control* tabs = nullptr;
    for (Control* control : inLayoutOrder())
        if (control->look_.kind == Kind::Tabs && control->usable() && control->onPageInFront() &&
            (tabs == nullptr || (focus_ != nullptr && control->contains(*focus_))))
            tabs = control;
    if (tabs == nullptr || !commit())
        return;
    const int count = static_cast<int>(tabs->children_.size());
    for (int distance = 1; distance < count; ++distance) {
        const int page = (tabs->choice() + (step < 0 ? count - distance : distance)) % count;
        if (tabs->children_[page]->usable())
            return openPage(*tabs, page);
    }
}

void Window::openPage(Control& tabs, int page) {
    if (page < 0 || page >= static_cast<int>(tabs.children_.size()) || !tabs.children_[page]->usable())
        return;
    const bool turned = tabs.choice() != page;
    tabs.turnTo(page);
    if (turned && !tabs.accept())
        return;
    if (Control* stop = firstStopIn(*tabs.children_[page]))
        moveTo(*stop);
}

void Window::select(Control& control) {
    ++selections_;
    for (Control* inner = &control; inner->parent_ != nullptr; inner = inner->parent_) {
        const std::vector<Control*>& siblings = inner->parent_->children_;
        if (inner->look_.kind == Kind::Page)
            inner->parent_->turnTo(static_cast<int>(std::ranges::find(siblings, inner) - siblings.begin()));
    }
    if (Control* target = control.takesFocus() ? &control : firstStopIn(control))
        placeFocus(target);
}

void Window::selectField(Binding field) {
    for (const auto& control : controls_)
        if (control->isField() && control->binding_ == field)
            return select(*control);
}

void Window::moveTo(Control& control) {
    const bool entering = focus_ != &control;
    placeFocus(&control);
    if (entering)
        for (const Control::Handler& handler : control.onSelected_)
            handler();
}

void Window::placeFocus(Control* control) {
    if (focus_ != nullptr && focus_ != control)
        focus_->draft_.reset();
    focus_ = control;
    ++focusCount_;
}

void Window::keepFocusReachable() {
    if (focus_ != nullptr && focus_->takesFocus() && focus_->onPageInFront())
        return;
    if (Control* next = nextStop(1); next != focus_)
        placeFocus(next);
}

Control* Window::nextStop(int step) const {
    std::vector<Control*> order = inLayoutOrder();
    if (step < 0)
        std::ranges::reverse(order);
    if (const auto here = std::ranges::find(order, focus_); here != order.end())
        std::rotate(order.begin(), here + 1, order.end());
    const auto stop = std::ranges::find_if(order, [](const Control* control) { return isStop(*control); });
    return stop == order.end() ? nullptr : *stop;
}

Control* Window::firstStopIn(const Control& container) const {
    for (Control* control : inLayoutOrder())
        if (container.contains(*control) && isStop(*control))
            return control;
    return nullptr;
}

/// Tab passes over the small buttons beside a field, which have a key of their own, and over a read-only field; not
/// over a note that is only read, which the clerk may want to scroll or copy from.
bool Window::isStop(const Control& control) {
    const bool besideField =
        control.look_.kind == Kind::Button && (control.look_.icon == Icon::Lookup || control.look_.icon == Icon::Clear);
    return control.takesFocus() && control.onPageInFront() && !besideField &&
           !(control.isField() && control.isReadOnly() && control.look_.kind != Kind::Memo);
}

} // namespace korva
