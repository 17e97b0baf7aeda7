#pragma once

#include "platform/thread/display.h"
#include "platform/values/picture.h"
#include "rule_table.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korva {

class Window;

/// A field, button or container of a window, which makes and owns it. The setters chain:
///
///     entry(INT4.TrDate).prompt("Date:").enabledWhen([this] { return !locked; }).onAccepted([this] { takeDate(); })
///
/// A field works directly on the value that it is bound to, and always shows what that holds.
class Control {
public:
    using Handler = std::function<void()>;
    /// Asked whenever the window is shown, so it must answer from memory, never from the database.
    using Condition = std::function<bool()>;

    /// One of the values that radio buttons or a drop list offer.
    struct Option {
        std::string label;
        Value value;
    };

    Control(Window& window, Kind kind, std::string name = {}, Binding binding = {});
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // How it looks.

    Control& named(std::string name);
    /// The words in front of it. They are hidden with it.
    Control& prompt(std::string words);
    Control& text(std::string text);
    Control& textFrom(std::function<std::string()> source);
    Control& tip(std::string tip);
    Control& icon(Icon icon);
    Control& bold();
    /// For a password.
    Control& secret();
    Control& picture(Picture picture);
    /// Room for so many characters, where the picture would give it too much or too little.
    Control& width(int characters);
    Control& options(std::vector<Option> options);
    /// Puts other children, or the same in another order, into a container.
    Control& contain(std::vector<Control*> children);
    /// Puts some of its children into this order, in the places that they hold between them.
    void reorder(const std::vector<Control*>& some);

    // What state it is in. A control is enabled when it was not disabled, all its conditions hold, and the same is true
    // of the containers around it; likewise shown. So rights, the period and the form's own rules never undo each
    // other.

    Control& enable(bool enabled = true);
    Control& disable() { return enable(false); }
    Control& enabledWhen(Condition condition);
    /// Greys out the radio buttons whose value fails the test.
    Control& optionEnabledWhen(std::function<bool(const Value&)> test);
    Control& show(bool shown = true);
    Control& hide() { return show(false); }
    Control& shownWhen(Condition condition);
    /// Keeps its room, and that of all in it, while it is hidden: the window does not grow when it appears.
    Control& keepRoom();
    /// Cuts its text short where it outgrows its width, rather than widen the window: a name beside its code.
    Control& cutShort();
    /// A read-only field is skipped by Tab.
    Control& readOnly(bool readOnly = true);
    Control& readOnlyWhen(Condition condition);
    /// The values in it are not shown, not even as 0, though their prompts are: a panel without a record.
    Control& blankWhen(Condition condition);
    /// OK stops at a required field that is blank, unless it is hidden or disabled.
    Control& required(bool required = true);

    const std::string& name() const { return look_.name; }
    /// Its place among the controls of the window.
    int index() const { return index_; }
    bool enabled() const;
    bool shown() const;
    bool usable() const { return enabled() && shown(); }
    /// Shown, and not on a page at the back.
    bool inSight() const { return shown() && onPageInFront(); }
    bool editable() const { return isField() && usable() && !isReadOnly(); }
    /// Why it is hidden, disabled or read-only, as its window's table says; empty when it is none of these, or when
    /// what keeps it off has no table row.
    std::string whyOff() const;

    // What it does.

    /// Runs when the user has changed the field or pressed the button, but not in OK's pass over all fields. Handlers
    /// run in the order given, until one of them places the focus.
    Control& onAccepted(Handler handler);
    /// Runs when the user moves into the field.
    Control& onSelected(Handler handler);
    /// Checked after the user has changed the field and also in OK's pass. It may ask the database and show a message.
    Control& validWhen(std::function<bool()> check);

    /// Gives it the focus, bringing its page to the front. The key or click being handled has no further effect.
    void select();
    /// Runs the handlers as if the user had entered the present value. False if one of them placed the focus.
    bool accept();
    /// The same with a new value.
    bool enter(const Value& value);

    // For handlers.

    /// The value before the change that is being accepted.
    const Value& previous() const { return previous_; }
    bool changed() const { return binding_.get() != previous_; }
    void putBack() { binding_.set(previous_); }
    /// Puts the previous value back and keeps the focus here.
    void refuse();

    Binding binding() const { return binding_; }
    /// The option chosen, -1 when the value is none of them; for tabs, the page in front.
    int choice() const;
    /// The label of the option chosen; empty when there is none.
    std::string chosenLabel() const { return choice() < 0 ? "" : options_[choice()].label; }
    /// Brings the page of tabs with this index to the front, without running the handlers.
    void turnTo(int page) { look_.choice = page; }

protected:
    /// The window is about to open.
    virtual void load() {}
    /// The window is reset: read again whatever comes from the database.
    virtual void refresh() {}
    /// The window has closed.
    virtual void unload() {}
    /// An input that only this kind of control understands. False when it does not.
    virtual bool take(const Input&) { return false; }
    virtual void describe(ControlView& view) const;

    Window& window_;
    ControlView look_;
    std::vector<Option> options_;

private:
    friend class Window;
    friend class CodeField;

    bool isField() const;
    /// What of the typed text the field takes: no NUL, and no more than its column holds, so that what is seen is what
    /// will be saved.
    std::string fitted(std::string typed) const;
    bool isReadOnly() const;
    /// What its own row, or failing that its own switches and conditions, say about one aspect.
    Ruling ownRuling(Aspect aspect) const;
    bool isBlanked() const;
    bool offers(const Option& option) const { return !optionTest_ || optionTest_(option.value); }
    bool onPageInFront() const;
    bool takesFocus() const;
    bool contains(const Control& other) const;
    bool passesChecks();

    int index_ = -1;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;

    Binding binding_;
    Picture picture_;
    Value previous_;
    /// What the user typed, for as long as it has not been accepted.
    std::optional<std::string> draft_;
    Control* lookupButton_ = nullptr;

    std::function<std::string()> textSource_;
    std::vector<Condition> enabledWhen_;
    std::function<bool(const Value&)> optionTest_;
    std::vector<Condition> shownWhen_;
    std::vector<Condition> readOnlyWhen_;
    Condition blankWhen_;
    std::vector<Handler> onAccepted_;
    std::vector<Handler> onSelected_;
    std::vector<std::function<bool()>> checks_;
};

} // namespace korva
