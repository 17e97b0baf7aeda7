/*
 * Keeps a window's controls, describes them for the display and runs the event loop. In run() the
 * window joins the context's stack, and each turn draws a fresh view, waits for input, stores
 * typed text as the focused field's draft and then acts on it. Building a view settles the rules,
 * repairs the focus, describes and translates the controls, and gives out letters, in that order.
 * A control's index ties together its place in the window, the view and the letters.
 */
#include "window.h"

#include "letters.h"

#include <algorithm>

namespace korva {

// The context holds the running windows without knowing them; before a message covers the innermost one, that window is
// shown as it now stands.
void Context::showInnermostWindow() {
    // Checked first, so the exception is thrown even when no window is open.
    if (db.workingAtomically())
        throw std::logic_error("A message box would keep other users waiting for this transaction's locks");
    if (!windows.empty())
        windows.back()->redisplay();
}

Window::Window(Context& ctx, std::string name, std::string caption)
    : ctx(ctx), name_(std::move(name)), caption_(std::move(caption)) {}

Control& Window::entry(std::string name, Binding value, const char* picture) {
    auto& control = make<Control>(Kind::Entry, std::move(name), value);
    return picture != nullptr ? control.picture(picture) : control;
}

Control& Window::output(std::string name, Binding value, const char* picture) {
    auto& control = make<Control>(Kind::Output, std::move(name), value);
    return picture != nullptr ? control.picture(picture) : control;
}

Control& Window::memo(std::string& field) {
    return make<Control>(Kind::Memo, "", field);
}

Control& Window::check(std::string name, int& value, std::string caption) {
    return make<Control>(Kind::Check, std::move(name), value).text(std::move(caption));
}

Control& Window::radios(std::string name, Binding value, std::vector<Control::Option> options) {
    return make<Control>(Kind::Radios, std::move(name), value).options(std::move(options));
}

Control& Window::drop(std::string name, Binding value, std::vector<Control::Option> options) {
    return make<Control>(Kind::Drop, std::move(name), value).options(std::move(options));
}

Control& Window::label(std::string text) {
    return make<Control>(Kind::Label).text(std::move(text));
}

Control& Window::button(std::string name, std::string caption, Icon icon) {
    return make<Control>(Kind::Button, std::move(name)).text(std::move(caption)).icon(icon);
}

Control& Window::busyBar() {
    return make<Control>(Kind::Busy, "BUSY");
}

Control& Window::container(Kind kind, std::vector<Control*> children) {
    return make<Control>(kind).contain(std::move(children));
}

void Window::on(Input::Action action, Control::Handler handler) {
    handlers_.emplace(action, std::move(handler));
}

void Window::redisplay() {
    // Only the innermost window draws itself; one that is covered by another leaves the screen
    // alone.
    if (!ctx.windows.empty() && ctx.windows.back() == this)
        ctx.display.show(view());
}

void Window::run(const Control::Handler& opened, const Control::Handler& beforeEvent) {
    // A window that was closed before it ran is never put on the screen.
    if (closing_)
        return;
    // Must happen before this window joins the stack, because back() is still the window about to
    // be covered.
    if (!ctx.windows.empty())
        ctx.windows.back()->redisplay();

    // Ties the place on the stack and on the display to this scope, so that both are given up even
    // when an exception leaves run().
    struct OnScreen {
        explicit OnScreen(Window& window) : ctx(window.ctx) {
            ctx.display.open(window.view());
            ctx.windows.push_back(&window);
        }
        ~OnScreen() {
            ctx.windows.pop_back();
            ctx.display.close();
        }
        Context& ctx;
    } onScreen(*this);

    // A statement that the database refuses ends only the action in hand.
    attempt(ctx, opened);
    while (!closing_) {
        const Input input = ctx.display.next(view());
        // The draft is set before either handler runs, so both see what was typed. Text for a
        // read-only field, or for a control that is no field, is dropped.
        if (input.typed && focus_ != nullptr && focus_->isField() && !focus_->isReadOnly())
            focus_->draft_ = focus_->fitted(*input.typed);
        // Attempted apart from the input, so a statement refused here does not keep the input from
        // being handled.
        attempt(ctx, beforeEvent);
        attempt(ctx, [&] { take(input); });
    }
    for (const auto& control : controls_)
        control->unload();
}

void Window::loadControls() {
    for (const auto& control : controls_)
        control->load();
}

void Window::refreshControls() {
    for (const auto& control : controls_)
        control->refresh();
}

// Goes through the fields in layout order and stops at the first that fails, so later fields are
// not checked in that pass. Fields that are not usable cannot hold up the form.
bool Window::acceptAll() {
    for (Control* control : inLayoutOrder()) {
        if (!control->isField() || !control->usable())
            continue;
        // A blank required field takes the focus and fails before its own checks are run.
        if (control->look_.required && control->binding_.blank()) {
            select(*control);
            return false;
        }
        if (!control->passesChecks())
            return false;
    }
    return true;
}

Control& Window::adopt(std::unique_ptr<Control> control) {
    // The index is the count before adding: the first control gets 0, the third gets 2. It is also
    // the control's position in the view, so controls must not be reordered or removed.
    control->index_ = static_cast<int>(controls_.size());
    return *controls_.emplace_back(std::move(control));
}

WindowView Window::view() {
    // What the window shows is decided once from the state it is in after the event.
    struct Settled {
        explicit Settled(const RuleBook* rules) : rules(rules) {
            if (rules != nullptr)
                rules->settle();
        }
        ~Settled() {
            if (rules != nullptr)
                rules->unsettle();
        }
        const RuleBook* rules;
    } settled(rules_);
    // Done once the rules are settled and before the focus index is read below, so the view names
    // the corrected focus.
    keepFocusReachable();
    // An index of -1 stands for no control.
    const auto indexOf = [](const Control* control) { return control != nullptr ? control->index_ : -1; };
    WindowView view{.name = name_,
                    .caption = caption_,
                    .controls = std::vector<ControlView>(controls_.size()),
                    .root = indexOf(root_),
                    .focus = indexOf(focus_),
                    .focusCount = focusCount_,
                    .defaultButton = indexOf(defaultButton_),
                    .cancelButton = indexOf(cancelButton_),
                    .form = isForm()};
    for (const auto& control : controls_)
        control->describe(view.controls[control->index_]);

    // What stands in an entry, memo or output is data, so only the prompts of these are
    // translated.
    if (const TranslatorClass* translator = servicesInForce().translator) {
        view.caption = translator->Translate(view.caption);
        for (ControlView& control : view.controls) {
            control.prompt = translator->Translate(control.prompt);
            if (control.kind != Kind::Entry && control.kind != Kind::Memo && control.kind != Kind::Output)
                control.text = translator->Translate(control.text);
        }
    }
    // Comes after translation, since letters are picked from the words the user will see. The
    // result is kept so that the next view can give controls the same letters again.
    letters_ = giveLetters(view, letters_);
    return view;
}

std::vector<Control*> Window::inLayoutOrder() const {
    std::vector<Control*> order;
    std::vector<Control*> pending{root_};
    while (!pending.empty()) {
        order.push_back(pending.back());
        pending.pop_back();
        // Children are pushed in reverse so that the first is popped next. A root with children A
        // and B, where A holds C, gives root, A, C, B.
        pending.insert(pending.end(), order.back()->children_.rbegin(), order.back()->children_.rend());
    }
    return order;
}

} // namespace korva
