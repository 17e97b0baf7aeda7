/*
 * Plays a person at the windows: the program's procedures run on a thread of their own, and the
 * test drives them from outside. The two sides take turns under one mutex, with windowsTurn_
 * saying whose turn it is, so the shared fields are touched by one side while the other is parked.
 * The test's calls check what the windows wait for, leave an input or an answer and let them run
 * until they wait again. The windows' calls store what they show and hand the turn back. An
 * exception on the windows' side is carried over and thrown in the test.
 */
#include "scripted_user.h"

#include <algorithm>
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <utility>

namespace korva::test {
namespace {

using Action = Input::Action;

template <class... Arguments>
[[noreturn]] void cannot(fmt::format_string<Arguments...> why, Arguments&&... arguments) {
    throw std::runtime_error(fmt::format(why, std::forward<Arguments>(arguments)...));
}

/// The words without the mark of their letter; "&&" stands for an ampersand.
std::string plainWords(const std::string& words) {
    // "&Lines" gives "Lines" and "Bags && Sacks" gives "Bags & Sacks". A lone ampersand at the
    // very end is kept.
    std::string plain;
    for (size_t at = 0; at < words.size(); ++at) {
        if (words[at] == '&' && at + 1 < words.size())
            ++at;
        plain += words[at];
    }
    return plain;
}

/// The controls from the root down to `target`; empty when it is not in the layout.
std::vector<int> pathTo(const WindowView& window, int from, int target) {
    // Searches depth first, and each level puts itself in front on the way back, so the result
    // begins with the root and ends with the target.
    if (from == target)
        return {from};
    for (const int child : window.controls[from].children) {
        if (std::vector<int> path = pathTo(window, child, target); !path.empty()) {
            path.insert(path.begin(), from);
            return path;
        }
    }
    return {};
}

} // namespace

ScriptedUser::ScriptedUser(const std::string& conninfo, const std::string& login) {
    std::unique_lock lock(mutex_);
    thread_ = std::thread([=, this] { work(conninfo, login); });
    // Waits until the thread has signed in and asks for its first procedure, or has failed. The
    // wait lets go of the mutex, which the thread needs to hand over the turn.
    turnChanged_.wait(lock, [this] { return !windowsTurn_; });
    if (failure_) {
        lock.unlock();
        // A constructor that throws gets no destructor call, and destroying a std::thread that was
        // not joined would end the program.
        thread_.join();
        std::rethrow_exception(failure_);
    }
}

ScriptedUser::~ScriptedUser() {
    // While another exception unwinds the test, that one is the failure to show, and the message
    // left waiting is most likely its consequence.
    if ((waiting_ == Waiting::Message || waiting_ == Waiting::Question) && std::uncaught_exceptions() == 0)
        ADD_FAILURE() << "Nobody expected the message: " << message_.text;
    {
        const std::lock_guard lock(mutex_);
        // Both flags are needed: the turn wakes the thread from its wait, and hungUp_ makes it
        // throw HangUp there, which unwinds the open windows and ends work.
        hungUp_ = windowsTurn_ = true;
    }
    turnChanged_.notify_all();
    thread_.join();
}

void ScriptedUser::open(std::function<void()> procedure, Request request) {
    require(Waiting::Nothing);
    procedure_ = std::move(procedure);
    // The test may write to the windows' context here, because their thread is parked until
    // letWindowsRun.
    context_->GLOBALREQUEST = request;
    letWindowsRun();
}

void ScriptedUser::type(const std::string& name, std::string text) {
    write(name, std::move(text));
    key(Action::Tab);
}

void ScriptedUser::write(const std::string& name, std::string text) {
    const int index = reach(name);
    if (window().focus != index)
        send({Action::Focus, index});
    // Leaving the former field can bring up a message or send the focus elsewhere, so both are
    // checked before the text is taken to belong to this field.
    require(Waiting::Window);
    if (window().focus != index)
        cannot("The focus did not move to {} but to {}", name, focus());
    // Nothing is sent yet. The text travels with the next input, as if typed and not yet left.
    typed_ = std::move(text);
}

void ScriptedUser::press(const std::string& name) {
    send({Action::Press, reach(name)});
}

void ScriptedUser::choose(const std::string& name, const std::string& option) {
    const int index = reach(name);
    // For a control with pages their words follow its choices. A hidden page still adds an empty
    // entry, so that a position in the options remains the number of the page.
    std::vector<std::string> options = control(name).choices;
    // A page is chosen by its words, whichever letter it has been given.
    for (const int page : control(name).children)
        options.push_back(window().controls[page].shown ? plainWords(window().controls[page].text) : "");
    // An exact match goes before a partial one: among "Bag 2" and "Bag", asking for "Bag" gives 1
    // and not 0. Without an exact match the first option containing the words is taken.
    auto found = std::ranges::find(options, option);
    if (found == options.end())
        found = std::ranges::find_if(options, [&](const std::string& text) { return text.find(option) != text.npos; });
    if (found == options.end())
        cannot("{} offers no \"{}\" among {}", name, option, testing::PrintToString(options));
    send({Action::Choose, index, static_cast<int>(found - options.begin())});
}

void ScriptedUser::key(Action action, int number) {
    // Names no control, so unlike press it does not go through reach, and no page is turned or
    // control checked.
    send({action, -1, number});
}

void ScriptedUser::highlight(const std::string& list, const std::string& column, const std::string& cell) {
    const int index = reach(list);
    const std::vector<std::string> shown = cells(list, column);
    // The first row with this text is taken when several have it. Rows are counted from 0.
    const auto row = std::ranges::find(shown, cell);
    if (row == shown.end())
        cannot("{} shows no \"{}\" under \"{}\" among {}", list, cell, column, testing::PrintToString(shown));
    send({Action::Choose, index, static_cast<int>(row - shown.begin())});
}

void ScriptedUser::pick(const std::string& column, const std::string& cell) {
    highlight("LIST", column, cell);
    press("SELECT");
}

void ScriptedUser::clickHeading(const std::string& list, const std::string& column) {
    send({Action::Sort, reach(list), columnOf(list, column)});
}

void ScriptedUser::send(Input input) {
    require(Waiting::Window);
    input_ = std::move(input);
    // The text is handed over once, with whichever input comes first. If reach has to turn a page
    // before a press, the turning of the page carries it.
    if (typed_)
        input_.typed = std::exchange(typed_, std::nullopt);
    letWindowsRun();
}

Message ScriptedUser::expect(const std::string& text) {
    return takeMessage(Waiting::Message, text, true);
}

Message ScriptedUser::answer(const std::string& text, bool yes) {
    return takeMessage(Waiting::Question, text, yes);
}

Printout ScriptedUser::closePreview(bool printed) {
    require(Waiting::Preview);
    // Copied before the windows run on, as the next preview would overwrite printout_.
    Printout printout = printout_;
    yes_ = printed && printout.printable;
    letWindowsRun();
    return printout;
}

const WindowView& ScriptedUser::window() const {
    if (windows_.empty())
        cannot("No window is open{}", waiting_ == Waiting::Nothing ? "" : ", only the message: " + message_.text);
    // The last window opened is the one in use. Those below it wait until it closes.
    return windows_.back();
}

std::string ScriptedUser::focus() const {
    return window().focus < 0 ? "" : window().controls[window().focus].name;
}

std::string ScriptedUser::text(const std::string& name) const {
    const ControlView& view = control(name);
    if (view.kind == Kind::Drop || view.kind == Kind::Radios)
        return view.choice < 0 ? "" : view.choices[view.choice];
    // A page's text comes with its ampersand mark, which choose takes off before comparing.
    return view.kind == Kind::Tabs ? window().controls[view.children[view.choice]].text : view.text;
}

bool ScriptedUser::usable(const std::string& name) const {
    const ControlView& view = control(name);
    return view.shown && view.enabled && !view.readOnly;
}

std::vector<std::string> ScriptedUser::cells(const std::string& list, const std::string& column) const {
    const int index = columnOf(list, column);
    std::vector<std::string> result;
    for (const std::vector<std::string>& row : control(list).list->rows)
        result.push_back(row[index]);
    return result;
}

std::string ScriptedUser::cell(const std::string& list, const std::string& column) const {
    // Without this check a choice below 0 would be used as an index into the cells.
    if (control(list).choice < 0)
        cannot("{} has no rows", list);
    return cells(list, column)[control(list).choice];
}

int ScriptedUser::columnWidth(const std::string& list, const std::string& column) const {
    return control(list).list->columns[columnOf(list, column)].width;
}

// Like the other calls of the windows, this runs on their thread while the test waits for its
// turn, so it needs no lock.
void ScriptedUser::open(WindowView window) {
    if (keepsSightings_)
        sightings_.push_back({Sighting::What::Opened, window});
    windows_.push_back(std::move(window));
}

void ScriptedUser::show(WindowView window) {
    if (keepsSightings_)
        sightings_.push_back({Sighting::What::Shown, window});
    windows_.back() = std::move(window);
}

void ScriptedUser::close() {
    if (keepsSightings_)
        sightings_.push_back({Sighting::What::Closed, {}});
    windows_.pop_back();
}

Input ScriptedUser::next(WindowView window) {
    // The test must see the window as it is at this moment, so the view on top is replaced before
    // the turn is handed over.
    show(std::move(window));
    waitForTest(Waiting::Window);
    return input_;
}

void ScriptedUser::tell(const Message& message) {
    message_ = message;
    waitForTest(Waiting::Message);
}

bool ScriptedUser::ask(const Message& question) {
    message_ = question;
    waitForTest(Waiting::Question);
    // takeMessage has set yes_ before it let the windows run.
    return yes_;
}

bool ScriptedUser::preview(const Printout& printout) {
    printout_ = printout;
    waitForTest(Waiting::Preview);
    return yes_;
}

void ScriptedUser::work(const std::string& conninfo, const std::string& login) {
    try {
        Connection db(conninfo, login);
        HostGlobals globals = loadHostGlobals(db, login);
        globals.DSN = conninfo;
        globals.UID = login;
        Context context(db, globals, *this);
        // Points at a local of this thread, valid until work returns. The test uses it between
        // turns.
        context_ = &context;
        for (;;) {
            waitForTest(Waiting::Nothing);
            try {
                procedure_();
            } catch (const std::exception&) {
                // Kept for letWindowsRun to throw in the test. The loop then waits for another
                // procedure, so the thread outlives a failed one.
                failure_ = std::current_exception();
            }
        }
    } catch (const HangUp&) {
    } catch (const std::exception&) {
        // Reached when signing in fails, before the first waitForTest, so the turn has to be
        // handed back here or the constructor would wait forever.
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
        windowsTurn_ = false;
        turnChanged_.notify_all();
    }
}

void ScriptedUser::waitForTest(Waiting waiting) {
    std::unique_lock lock(mutex_);
    // Once the user has hung up there is no more waiting: a window that asks for input while it is
    // being unwound gets HangUp at once.
    if (!hungUp_) {
        waiting_ = waiting;
        windowsTurn_ = false;
        turnChanged_.notify_all();
        // The condition is tested again on each wake-up, since a condition variable can wake
        // without being notified.
        turnChanged_.wait(lock, [this] { return windowsTurn_; });
    }
    if (hungUp_)
        throw HangUp{};
}

void ScriptedUser::letWindowsRun() {
    std::unique_lock lock(mutex_);
    windowsTurn_ = true;
    turnChanged_.notify_all();
    // Blocks the test until the windows wait for something again, or their procedure has ended and
    // the thread asks for another.
    turnChanged_.wait(lock, [this] { return !windowsTurn_; });
    // Cleared as it is thrown, so the same failure does not come up again on the next turn.
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void ScriptedUser::require(Waiting waiting) const {
    if (waiting_ == waiting)
        return;
    // The error tells what the windows are waiting for and not what the test wanted, as that shows
    // where the script went astray.
    switch (waiting_) {
    case Waiting::Nothing:
        cannot("No window is open and no message is shown");
    case Waiting::Window:
        cannot("The window \"{}\" is waiting, with the focus on {}", caption(), focus());
    case Waiting::Preview:
        cannot("A print preview is waiting");
    case Waiting::Message:
    case Waiting::Question:
        break;
    }
    cannot("Unexpected {}: {}", waiting_ == Waiting::Message ? "message" : "question", message_.text);
}

Message ScriptedUser::takeMessage(Waiting kind, const std::string& text, bool yes) {
    require(kind);
    // A copy, because the windows may store their next message before this returns.
    Message message = message_;
    // On a mismatch the message stays unanswered and the windows stay parked, so a caller that
    // catches this can still answer it.
    if (message.text.find(text) == std::string::npos)
        cannot("Expected \"{}\" but the message is: {}", text, message.text);
    yes_ = yes;
    letWindowsRun();
    return message;
}

int ScriptedUser::indexOf(const std::string& name) const {
    const std::vector<ControlView>& controls = window().controls;
    // Controls that are not in the layout are passed over, so of several with one name the first
    // that can be reached from the root is meant.
    for (int index = 0; index < static_cast<int>(controls.size()); ++index)
        if (controls[index].name == name && !pathTo(window(), window().root, index).empty())
            return index;
    cannot("\"{}\" has no control {}", caption(), name);
}

int ScriptedUser::columnOf(const std::string& list, const std::string& title) const {
    const std::vector<ListView::Column>& columns = control(list).list->columns;
    const auto found = std::ranges::find_if(columns, [&](const ListView::Column& column) {
        // A column under a group answers to its own title or to both: with the group "Qty" and the
        // title "Done", either "Done" or "Qty Done" finds it.
        return column.title == title || column.group + " " + column.title == title;
    });
    if (found == columns.end())
        cannot("{} has no column \"{}\"", list, title);
    return static_cast<int>(found - columns.begin());
}

int ScriptedUser::reach(const std::string& name) {
    require(Waiting::Window);
    const int index = indexOf(name);
    const std::vector<int> path = pathTo(window(), window().root, index);
    // Walks from the root towards the control and turns each set of tabs to the page that leads
    // on. With the path 0, 3, 5, 9 and tabs at 3, page 5 is chosen if another is in front. Tabs
    // within a page are handled in turn, the outer ones first.
    for (size_t step = 0; step + 1 < path.size(); ++step) {
        const ControlView& around = window().controls[path[step]];
        if (around.kind == Kind::Tabs && around.children[around.choice] != path[step + 1]) {
            // Worked out before the send, because the windows replace the view that around refers
            // to. The next step fetches it anew.
            const auto page = std::ranges::find(around.children, path[step + 1]);
            send({Action::Choose, path[step], static_cast<int>(page - around.children.begin())});
            require(Waiting::Window);
        }
    }
    // Checked after the pages are turned, as the windows may open or close the control on the way.
    if (!usable(name))
        cannot("{} in \"{}\" is {}{}", name, caption(), shown(name) ? "disabled or read-only" : "hidden",
               why(name).empty() ? "" : ": " + why(name));
    return index;
}

} // namespace korva::test
