/*
 * Plays a random user against the windows: a visit opens one procedure, and each step then makes
 * one move. A step first answers a waiting box, then plays the rest of a begun gesture, then
 * perhaps leaves a window it has been in too long, and otherwise works through it or meddles.
 * Inputs go through send(), after which followWindows() matches chain_, one Stay per open window,
 * to what is open now; the next step relies on that. Window flaws, size changes and refused SQL
 * end up as faults in the Logbook, told with the last steps.
 */
#include "monkey.h"

#include "platform/sql/plain_words.h"
#include "sight.h"

#include <algorithm>
#include <fmt/core.h>
#include <iostream>

namespace korva::test {
namespace {

using Action = Input::Action;
using Waiting = ScriptedUser::Waiting;

constexpr size_t kStepsRemembered = 25;
constexpr size_t kLongestMessage = 600;
/// After so many steps in one window the monkey wants out.
constexpr int kPatience = 70;

/// In the order of Input::Action.
constexpr const char* kActionNames[] = {
    "Tab",  "BackTab",     "Enter",    "Complete",     "Escape",     "Insert",       "Delete", "Move",  "First",
    "Last", "Accelerator", "TurnPage", "Lookup",       "History",    "RightsEditor", "Focus",  "Press", "Choose",
    "Open", "Sort",        "Scroll",   "ResizeColumn", "MoveColumn", "Activated",    "Close"};
// Catches an action added without a name, as long as Close stays last. It compares only the
// counts, so the order must be kept by hand.
static_assert(std::size(kActionNames) == static_cast<size_t>(Action::Close) + 1);

// Cuts at 120 bytes and lets PrintToString quote and escape the rest, so that a line break in a
// text does not split the log entry.
std::string abridged(const std::string& text) {
    return testing::PrintToString(text.substr(0, 120).c_str());
}

bool isText(const ControlView& control) {
    return (control.kind == Kind::Entry || control.kind == Kind::Memo) && !control.readOnly;
}

// A figure of nothing but zeros and points counts as empty: "0.00" does when right-aligned,
// "10.00" does not. In other fields a single character of any sort makes it filled.
bool looksEmpty(const ControlView& field) {
    return field.text.find_first_not_of(field.rightAligned ? "0." : "") == std::string::npos;
}

bool leaves(const ControlView& button) {
    return button.icon == Icon::Cancel || button.icon == Icon::Exit;
}

// Keeps the order of inSight(), by which work() goes down a form. Read-only controls stay in, so a
// caller that wants to write must rule them out.
std::vector<int> usableWhere(const WindowView& window, const std::function<bool(const ControlView&)>& wanted) {
    std::vector<int> found = inSight(window);
    std::erase_if(found, [&](int index) { return !window.controls[index].enabled || !wanted(window.controls[index]); });
    return found;
}

std::vector<int> usableOfKind(const WindowView& window, Kind kind) {
    return usableWhere(window, [&](const ControlView& control) { return control.kind == kind; });
}

std::vector<int> buttonsWith(const WindowView& window, Icon icon) {
    return usableWhere(window, [&](const ControlView& control) { return control.icon == icon; });
}

/// The lookup button that follows an entry in its row, or -1.
int lookupBeside(const WindowView& window, int entry) {
    for (const ControlView& row : window.controls)
        if (row.children.size() > 1 && row.children[0] == entry &&
            window.controls[row.children[1]].icon == Icon::Lookup)
            return row.children[1];
    return -1;
}

} // namespace

void Logbook::note(std::string step) {
    // endl flushes, so the trace is complete up to the last step even if the process then hangs or
    // dies.
    if (tracing)
        std::cout << step << std::endl;
    lastSteps.push_back(std::move(step));
    if (lastSteps.size() > kStepsRemembered)
        lastSteps.pop_front();
}

void Logbook::fault(const std::string& what, const std::string& detail) {
    // A fault is told once per `what`, and repeats are dropped. Whatever varies from one
    // occurrence to the next belongs in `detail`, or the same fault is reported again and again.
    if (!faults.insert(what).second)
        return;
    std::string story = detail;
    for (const std::string& step : lastSteps)
        story += "\n    " + step;
    ADD_FAILURE() << "FAULT " << what << "\n" << story;
}

Monkey::Monkey(const std::string& conninfo, const std::string& login, Dice& dice, Logbook& log)
    : name_(fmt::format("{} {}", login, ++log.signIns)), dice_(dice), log_(log), user_(conninfo, login) {
    Connection& db = user_.context().db;
    // Monkeys take turns, so a lock that another holds will not come free by waiting.
    db.run("set lock_timeout = '20ms'");
    backend_ = db.run("select pg_backend_pid()").first().integer();
    // judge() shows this statement beside a refusal. Both observers hold `this`, so a Monkey must
    // stay where it was built.
    db.observe([this](const Sql& statement) { lastStatement_ = statement; });
    db.observeRefusals([this](const SqlError& error) { judge(error); });
    user_.keepSightings();
}

void Monkey::visit(const Opener& opener) {
    steps_ = 0;
    // The percentage of free steps that meddle and of hostile texts in fillIn(). It holds for the
    // whole visit, so one visit is mostly orderly work and another mostly noise.
    mischief_ = dice_.among({0, 5, 5, 15, 15, 40, 90});
    // Delete is tried on procedures with more than one request, even where the opener does not
    // list it.
    const Request request =
        opener.requests.size() > 1 && dice_.percent(5) ? Request::Delete : dice_.among(opener.requests);
    HostGlobals& GLO = user_.context().GLO;
    GLO.CurrentPeriod = dice_.percent(90) ? 2 : dice_.among({1, 3});
    GLO.CurrentEntityID = dice_.percent(90) ? "PACK" : "TRADE";
    GLO.CurrentSiteID = dice_.percent(97) ? "MAIN" : "NORTH";
    GLO.UseEntityType = dice_.below(2);
    log_.note(fmt::format("{} calls {} with request {} at {}, {}, period {}", name_, opener.procedure,
                          static_cast<int>(request), GLO.CurrentSiteID, GLO.CurrentEntityID, GLO.CurrentPeriod));
    opener.open(user_, request);
    followWindows();
}

// Something must be waiting: with Waiting::Nothing, answer() would take its branch for messages.
void Monkey::step() {
    ++steps_;
    if (user_.waiting() != Waiting::Window) {
        answer();
    } else if (!gesture_.empty()) {
        const Input next = gesture_.front();
        gesture_.pop_front();
        send(next);
    } else if (Stay& stay = chain_.back(); ++stay.steps > kPatience && dice_.percent(30)) {
        // Leaving can be refused or questioned, so it is tried again on later steps, with ordinary
        // moves in between.
        send({dice_.among({Action::Escape, Action::Close})});
    } else {
        send(dice_.percent(mischief_) ? meddle() : work(stay));
    }
    followWindows();
}

// Stops as soon as a window waits, so it answers boxes and previews but makes no move in a window.
void Monkey::settle() {
    while (!idle() && user_.waiting() != Waiting::Window)
        step();
}

void Monkey::answer() {
    // The rest of the gesture was planned before the box came up and may no longer fit what is
    // behind it.
    gesture_.clear();
    const bool yes = dice_.percent(70);
    if (user_.waiting() == Waiting::Preview) {
        log_.note(fmt::format("{} closes a preview", name_));
        user_.closePreview(yes);
    } else if (user_.waiting() == Waiting::Question) {
        log_.note(fmt::format("{} says {} to {}", name_, yes ? "yes" : "no", abridged(user_.message().text)));
        user_.answer("", yes);
    } else {
        log_.note(fmt::format("{} is told {}", name_, abridged(user_.message().text)));
        // The note above comes first, so the story of this fault ends with the start of the
        // message.
        if (user_.message().text.size() > kLongestMessage)
            log_.fault("A message is too long for its box");
        user_.expect("");
    }
}

/// Goes through a form from top to bottom, gives it a line if it has none, and presses OK.
Input Monkey::work(Stay& stay) {
    const WindowView& window = user_.window();
    // A list alone does not make a browse: a form with lines has one too, but also a default
    // button, and is worked from top to bottom below.
    if (window.defaultButton < 0 && !usableOfKind(window, Kind::List).empty())
        return workBrowse(stay);

    // A control is marked as tried before the dice decide, so it gets one chance per round whether
    // or not it is used. Read-only ones are not marked and get theirs if they become writable.
    for (const int index : usableWhere(window, takesFocus)) {
        const ControlView& control = window.controls[index];
        if (control.readOnly || !stay.tried.insert(index).second)
            continue;
        // Beside the codes and figures, most fields are references and remarks that can stay blank.
        const bool needed = control.required || control.rightAligned || lookupBeside(window, index) >= 0;
        // A filled field is rarely overwritten. A right-aligned "0.00" looks empty and counts as
        // needed, so it is filled 90 times in 100.
        if (isText(control) && dice_.percent(!looksEmpty(control) ? 6 : needed ? 90 : 40))
            return fillIn(index);
        if (!control.choices.empty() && dice_.percent(control.choice < 0 ? 100 : 25))
            return {Action::Choose, index, dice_.below(control.choices.size())};
        if (control.kind == Kind::Check && dice_.percent(15))
            return {Action::Press, index};
        // Comes before the general case for buttons, which would give it only 25 in 100. A button
        // passed over here still has that chance: 85 + 15 × 0.25, or nearly 89 in 100.
        if (control.icon == Icon::Insert && dice_.percent(85))
            return {Action::Press, index};
        // Lookups are left to fillIn(), and OK waits until the round is done.
        if (control.kind == Kind::Button && control.icon != Icon::Lookup && control.icon != Icon::Ok &&
            !leaves(control) && dice_.percent(25))
            return {Action::Press, index};
    }
    // `tried` is kept here, so the next steps take up the controls of the new page and not those
    // already passed.
    if (const std::vector<int> tabs = usableOfKind(window, Kind::Tabs); !tabs.empty() && dice_.percent(50))
        return meddleWith(dice_.among(tabs));

    // If OK does not close the form, another round begins. Each round costs 1 + 17 steps, so four
    // presses of OK alone (72) exceed kPatience.
    stay.tried.clear();
    stay.steps += kPatience / 4;
    const std::vector<int> ok = buttonsWith(window, Icon::Ok);
    return ok.empty() ? meddle() : Input{Action::Press, dice_.among(ok)};
}

/// Highlights some row and presses some button.
Input Monkey::workBrowse(Stay& stay) {
    const WindowView& window = user_.window();
    if (const std::vector<int> tabs = usableOfKind(window, Kind::Tabs); !tabs.empty() && dice_.percent(30))
        return meddleWith(dice_.among(tabs));

    // A Select button has precedence, as in a lookup, where picking a row is the point.
    std::vector<int> buttons = buttonsWith(window, Icon::Select);
    if (buttons.empty() && dice_.percent(50))
        buttons = buttonsWith(window, dice_.among({Icon::Insert, Icon::Insert, Icon::Change}));
    if (buttons.empty())
        buttons = usableWhere(window, [](const ControlView& control) {
            return control.kind == Kind::Button && control.icon != Icon::Clear && control.icon != Icon::Refresh;
        });
    // With the step itself a pick costs 1 + 5, so twelve of them (72) exceed kPatience.
    stay.steps += kPatience / 12;
    // The press is queued and the highlight returned, so the row is chosen first and the button
    // acts on it in the next step.
    gesture_.push_back(buttons.empty() ? Input{Action::Escape} : Input{Action::Press, dice_.among(buttons)});
    // work() comes here only when a usable list is in sight, so there is one to choose from.
    const int list = dice_.among(usableOfKind(window, Kind::List));
    // An empty list counts as one row, which keeps the range of the dice above zero and asks for
    // row 0.
    return {Action::Choose, list, dice_.below(std::max<size_t>(window.controls[list].list->rows.size(), 1))};
}

Input Monkey::fillIn(int index) {
    const ControlView& field = user_.window().controls[index];
    // Focus goes first, and the queued input then acts on this field. If a lookup opens,
    // followWindows() clears the queue and workBrowse() picks a row there.
    if (lookupBeside(user_.window(), index) >= 0 && dice_.percent(80))
        gesture_.push_back({Action::Lookup});
    else
        gesture_.push_back(
            {.action = Action::Tab,
             .typed = dice_.percent(mischief_) ? hostileText(dice_, field) : plausibleText(dice_, field)});
    return {Action::Focus, index};
}

/// Any key, or anything that the mouse can do, often with a text still standing in the field.
Input Monkey::meddle() {
    const WindowView& window = user_.window();
    const std::vector<int> controls = usableWhere(
        window, [](const ControlView& control) { return takesFocus(control) || control.kind == Kind::Tabs; });
    Input input;
    if (!controls.empty() && dice_.percent(60)) {
        input = meddleWith(dice_.among(controls));
    } else {
        // Draws from the actions declared before Focus, Tab to RightsEditor, which need no
        // control. An action that needs one must be declared from Focus on.
        input.action = dice_.percent(4) ? dice_.among({Action::Activated, Action::Close})
                                        : static_cast<Action>(dice_.below(static_cast<size_t>(Action::Focus)));
        input.number = input.action == Action::Accelerator ? 'A' + dice_.below(26)
                       : input.action == Action::Move      ? dice_.among({1, -1, 20, -20, 5000})
                                                           : dice_.among({1, -1});
    }
    if (window.focus >= 0 && isText(window.controls[window.focus]) && dice_.percent(40))
        input.typed = (dice_.percent(70) ? hostileText : plausibleText)(dice_, window.controls[window.focus]);
    return input;
}

Input Monkey::meddleWith(int index) {
    const ControlView& control = user_.window().controls[index];
    switch (control.kind) {
    case Kind::Button:
    case Kind::Check:
        return {dice_.percent(90) ? Action::Press : Action::Focus, index};
    case Kind::Tabs:
        return {Action::Choose, index, dice_.below(control.children.size())};
    case Kind::Drop:
    case Kind::Radios:
        // One more than there are choices: with three, the index runs from 0 to 3, and 3 lies past
        // the last. Rows of a list are drawn likewise.
        return {Action::Choose, index, dice_.below(control.choices.size() + 1)};
    case Kind::List: {
        const int row = dice_.below(control.list->rows.size() + 1);
        const int column = dice_.below(control.list->columns.size());
        // All entries are built before one is picked, so the dice inside them are rolled each
        // time.
        return dice_.among<Input>({{Action::Choose, index, row},
                                   {Action::Open, index, row},
                                   {Action::Sort, index, column},
                                   {Action::Sort, index, column},
                                   {Action::Scroll, index, dice_.among({1, -1})},
                                   {Action::ResizeColumn, index, column, dice_.among({0, 1, 80, 30'000})},
                                   {Action::MoveColumn, index, column, dice_.below(control.list->columns.size())}});
    }
    default:
        gesture_.push_back({.action = dice_.among({Action::Tab, Action::Tab, Action::Enter, Action::Lookup}),
                            .typed = hostileText(dice_, control)});
        return {Action::Focus, index};
    }
}

void Monkey::send(const Input& input) {
    const WindowView& window = user_.window();
    const bool pressesOk =
        window.form && input.action == Action::Press && window.controls[input.control].icon == Icon::Ok;
    log_.note(fmt::format("{} in {} at {}: {}{} {} {}", name_, window.name, user_.focus(),
                          input.typed ? "types " + abridged(*input.typed) + ", " : "",
                          kActionNames[static_cast<int>(input.action)],
                          input.control < 0 ? "" : window.controls[input.control].name, input.number));
    // Each input overwrites this, so only the last one before the window closes counts. Boxes are
    // answered without send(), so a question between OK and closing leaves it standing.
    chain_.back().okPressed = pressesOk;
    user_.send(input);
}

void Monkey::followWindows() {
    const size_t open = user_.openWindows();
    const bool waits = user_.waiting() == Waiting::Window;
    // A window that has closed may have been followed by another at the same depth.
    while (chain_.size() > open || (chain_.size() == open && open > 0 && chain_.back().name != user_.window().name)) {
        if (chain_.back().okPressed)
            ++log_.completed[chain_.back().name];
        chain_.pop_back();
        // Queued inputs name controls by their index in the window that has gone.
        gesture_.clear();
    }
    if (chain_.size() < open) {
        ++(open == 1 ? log_.opened : log_.reached)[user_.window().name];
        // If two windows open at once, only the inner one is named and counted. The outer one's
        // Stay has no matching name, so when the inner closes the loop above drops it and it is
        // counted then.
        chain_.resize(open);
        chain_.back().name = user_.window().name;
        gesture_.clear();
    }
    // A window behind a box is looked at once the box has been answered.
    if (waits)
        for (const std::string& flaw : flawsOf(user_.window()))
            log_.fault(user_.window().name + ": " + flaw);
    for (const std::string& change : ruler_.follow(user_))
        log_.fault(change);
}

/// The database may say no in a routine's words, or for a reason that has plain words. Anything else means that the
/// statement should never have been sent.
void Monkey::judge(const SqlError& error) {
    // Counts expected refusals too, by state and constraint, before deciding whether this one is a
    // fault.
    ++log_.refusals[error.state() + (error.constraint().empty() ? "" : " " + error.constraint())];
    if (!error.state().starts_with("KV") && plainWordsFor(error.state(), error.constraint()).empty())
        log_.fault(fmt::format("SQLSTATE {}: {}", error.state(), error.what()),
                   lastStatement_.numbered().substr(0, 1500));
}

} // namespace korva::test
