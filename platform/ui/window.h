#pragma once

#include "control.h"
#include "platform/thread/context.h"

#include <memory>

namespace korva {

/// A tree of controls, the focus among them, and what keys and clicks mean. See WindowManager for running one.
///
/// A field of a record buffer gets its name ("INT4:TRDATE") and its picture from its column; one for a working value is
/// given both. Tab follows the order of the layout.
class Window {
public:
    Window(Context& ctx, std::string name, std::string caption);
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Fields and buttons.

    Control& entry(Binding field, const char* picture = nullptr) { return entry({}, field, picture); }
    Control& entry(std::string name, Binding value, const char* picture = nullptr);
    Control& output(Binding field, const char* picture = nullptr) { return output({}, field, picture); }
    Control& output(std::string name, Binding value, const char* picture = nullptr);
    Control& memo(std::string& field);
    Control& check(int& field, std::string caption) { return check({}, field, std::move(caption)); }
    Control& check(std::string name, int& value, std::string caption);
    Control& radios(std::string name, Binding value, std::vector<Control::Option> options);
    /// A drop list of fixed options. For one filled from the database, see FileDropClass.
    Control& drop(std::string name, Binding value, std::vector<Control::Option> options);
    Control& label(std::string text);
    Control& button(std::string name, std::string caption, Icon icon = Icon::None);
    Control& busyBar();

    /// A control of a class of its own: make<ZUBSQL1>("LIST").
    template <class Special, class... Arguments>
    Special& make(Arguments&&... arguments) {
        return static_cast<Special&>(adopt(std::make_unique<Special>(*this, std::forward<Arguments>(arguments)...)));
    }

    // Layout.

    template <class... Controls>
    Control& row(Controls&... children) {
        return container(Kind::Row, {&children...});
    }
    template <class... Controls>
    Control& column(Controls&... children) {
        return container(Kind::Column, {&children...});
    }
    template <class... Controls>
    Control& form(Controls&... children) {
        return container(Kind::Form, {&children...});
    }
    template <class... Controls>
    Control& group(std::string title, Controls&... children) {
        return container(Kind::Group, {&children...}).text(std::move(title));
    }
    template <class... Controls>
    Control& tabs(Controls&... pages) {
        return container(Kind::Tabs, {&pages...});
    }
    template <class... Controls>
    Control& page(std::string title, Controls&... children) {
        return container(Kind::Page, {&children...}).text(std::move(title));
    }
    Control& stretch() { return container(Kind::Stretch, {}); }
    Control& container(Kind kind, std::vector<Control*> children);

    /// The window's contents, from top to bottom.
    template <class... Controls>
    void layout(Controls&... children) {
        root_ = &column(children...);
    }

    /// Enter presses this button.
    void setDefaultButton(Control& button) { defaultButton_ = &button; }
    /// Esc and the close box press this button. It does not ask for what was just typed to be valid.
    void setCancelButton(Control& button) { cancelButton_ = &button; }
    /// Handles an input that concerns the window as a whole: Activated, RightsEditor or History.
    void on(Input::Action action, Control::Handler handler);

    const std::string& name() const { return name_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    /// From now on the table decides the controls that it has rows for. It must outlive the window's use of it.
    void ruledBy(const RuleBook& rules) { rules_ = &rules; }

    /// A window opened only to be looked at: its fields are read-only, and it opens no lookup.
    virtual bool viewOnly() const { return false; }
    /// Its fields can only be read: it was opened to be looked at, or what it shows can no longer change.
    virtual bool fieldsReadOnly() const { return viewOnly(); }

    void select(Control& control);
    /// Selects the control in which this field is entered, if the window has one.
    void selectField(Binding field);
    Control* focus() const { return focus_; }
    /// Whether the user has changed anything.
    bool edited() const { return edited_; }
    void noteEdit() { edited_ = true; }

    /// Shows the present state without waiting for the user: a progress text before a long call.
    void redisplay();
    void tell(const Message& message) { ctx.tell(message); }
    bool ask(const Message& question) { return ctx.ask(question); }
    /// The window closes when the present event has been handled.
    void close() { closing_ = true; }

    Context& ctx;

protected:
    /// Puts the window on the display; `opened` then runs before the user gets a turn.
    void run(const Control::Handler& opened, const Control::Handler& beforeEvent);
    void loadControls();
    void refreshControls();
    /// OK's pass over all fields. False when it stopped at one.
    bool acceptAll();
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    /// Whether closing the program would drop an entry in progress.
    virtual bool isForm() const { return false; }

private:
    friend class Control;

    Control& adopt(std::unique_ptr<Control> control);
    WindowView view();
    std::vector<Control*> inLayoutOrder() const;

    void take(const Input& input);
    bool commit();
    void cancel();
    void pressEnter();
    void press(Control& control);
    void choose(Control& control, int number);
    void accelerate(int letter);
    void turnPage(int step);
    void openPage(Control& tabs, int page);

    void moveTo(Control& control);
    void placeFocus(Control* control);
    void keepFocusReachable();
    Control* nextStop(int step) const;
    Control* firstStopIn(const Control& container) const;
    static bool isStop(const Control& control);

    std::string name_;
    std::string caption_;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* root_ = nullptr;
    const RuleBook* rules_ = nullptr;
    Control* defaultButton_ = nullptr;
    Control* cancelButton_ = nullptr;
    std::multimap<Input::Action, Control::Handler> handlers_;
    /// The accelerators that the window gave where the controls had none, by index; 0 for none.
    std::vector<char> letters_;

    Control* focus_ = nullptr;
    int focusCount_ = 0;
    int selections_ = 0; ///< Counts select(), by which a handler shows that it has taken over.
    bool edited_ = false;
    bool closing_ = false;
};

} // namespace korva
