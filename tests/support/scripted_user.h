#pragma once

#include "platform/thread/context.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace korva::test {

/// A user whom a test steers. The windows run on a thread of their own, as they do in the program, and each call
/// returns when they wait for the user again.
///
/// Like a real user it cannot act on a hidden or disabled control, nor past a message box: trying throws, which fails
/// the test. Controls go by their names and are looked for in the innermost window; their page is turned to as needed.
class ScriptedUser final : Display {
public:
    ScriptedUser(const std::string& conninfo, const std::string& login);
    /// Hangs up on any window that is still open. A message that nobody expected fails the test.
    ~ScriptedUser() override;

    /// Calls an exported procedure, as a menu does. A lambda can first fill the buffers that the procedure works on.
    void open(std::function<void()> procedure, Request request = Request::None);
    /// The thread's context, for its globals and buffers.
    Context& context() { return *context_; }

    // Acting.

    /// Types into an entry and leaves it with Tab.
    void type(const std::string& name, std::string text);
    /// Types into an entry and stays there.
    void write(const std::string& name, std::string text);
    /// Presses a button, or ticks or unticks a check.
    void press(const std::string& name);
    /// Chooses the option of a drop list or of radio buttons, or the page of tabs, whose text contains this.
    void choose(const std::string& name, const std::string& option);
    void key(Input::Action action, int number = 0);
    /// Highlights the first row of a list that shows `cell` in the column of this title.
    void highlight(const std::string& list, const std::string& column, const std::string& cell);
    /// In a lookup: highlights such a row and presses Select.
    void pick(const std::string& column, const std::string& cell);
    void clickHeading(const std::string& list, const std::string& column);
    void send(Input input);

    /// A message containing this text must be waiting. Presses its OK and returns it.
    Message expect(const std::string& text);
    /// The same for a question.
    Message answer(const std::string& text, bool yes);
    /// A print preview must be waiting. Closes it, having printed or not, and returns it.
    Printout closePreview(bool printed);

    // Looking.

    enum class Waiting { Nothing, Window, Message, Question, Preview };
    Waiting waiting() const { return waiting_; }
    const Message& message() const { return message_; }

    int openWindows() const { return static_cast<int>(windows_.size()); }
    const WindowView& window() const;
    const std::string& caption() const { return window().caption; }
    /// The name of the control that has the focus.
    std::string focus() const;

    const ControlView& control(const std::string& name) const { return window().controls[indexOf(name)]; }
    /// What a field shows, the chosen option of a drop list, or the caption of anything else.
    std::string text(const std::string& name) const;
    bool shown(const std::string& name) const { return control(name).shown; }
    /// Shown, enabled and not read-only.
    bool usable(const std::string& name) const;
    /// Why it is hidden, disabled or read-only, as the window's table says; empty when it is usable.
    const std::string& why(const std::string& name) const { return control(name).why; }

    /// The cells of a list's column, top to bottom. An icon reads as "1", no icon as "".
    std::vector<std::string> cells(const std::string& list, const std::string& column) const;
    /// A cell of the highlighted row.
    std::string cell(const std::string& list, const std::string& column) const;
    int columnWidth(const std::string& list, const std::string& column) const;

    /// What the windows put on the screen, for a test that looks at them as the program would show them.
    struct Sighting {
        enum class What { Opened, Shown, Closed };
        What what;
        WindowView view;
    };
    /// From now on keeps every window that opens, each state in which one is shown, and each that closes.
    void keepSightings() { keepsSightings_ = true; }
    std::vector<Sighting> takeSightings() { return std::exchange(sightings_, {}); }

private:
    void open(WindowView window) override;
    void show(WindowView window) override;
    Input next(WindowView window) override;
    void close() override;
    void tell(const Message& message) override;
    bool ask(const Message& question) override;
    bool preview(const Printout& printout) override;

    void work(const std::string& conninfo, const std::string& login);
    void waitForTest(Waiting waiting);
    void letWindowsRun();
    void require(Waiting waiting) const;
    Message takeMessage(Waiting kind, const std::string& text, bool yes);

    int indexOf(const std::string& name) const;
    int columnOf(const std::string& list, const std::string& title) const;
    int reach(const std::string& name);

    // The two threads take turns, so whichever has the turn may use everything below.
    std::mutex mutex_;
    std::condition_variable turnChanged_;
    bool windowsTurn_ = true;
    bool hungUp_ = false;
    Waiting waiting_ = Waiting::Nothing;
    std::exception_ptr failure_;

    Context* context_ = nullptr;
    std::function<void()> procedure_;
    std::vector<WindowView> windows_;
    bool keepsSightings_ = false;
    std::vector<Sighting> sightings_;
    Input input_;
    std::optional<std::string> typed_;
    Message message_;
    Printout printout_;
    bool yes_ = false;
    std::thread thread_;
};

} // namespace korva::test
