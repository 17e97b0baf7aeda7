#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// All that passes between a window and whatever shows it. A window hands over a plain copy of what there is to see and
// gets back one thing that the user did. The meaning of every key and click is decided by the window, so all displays
// behave alike; a display itself only edits the text of the focused entry.
namespace korva {

enum class Icon { None, Lookup, Clear, Refresh, Insert, Change, Delete, Select, Exit, Ok, Cancel, Tick, Printer, Void };

enum class Kind {
    Row,     ///< Children side by side, each after its prompt.
    Column,  ///< Children one below the other.
    Form,    ///< Like a column, with the prompts lined up on the left. A Row lends the prompt of its first child.
    Group,   ///< A column in a frame, titled `text`.
    Tabs,    ///< Its children are pages; `choice` is the one in front. Only a tab bar when all pages are empty.
    Page,    ///< A column on a tab titled `text`.
    Stretch, ///< Takes up spare room.
    Label,   ///< Fixed `text`.
    Output,  ///< A value that is only shown.
    Entry,   ///< One line of text.
    Memo,    ///< Several lines of text.
    Check,   ///< Captioned `text`; ticked when `choice` is 1.
    Radios,  ///< One of `choices`.
    Drop,    ///< One of `choices`, or none when `choice` is -1.
    Button,  ///< Captioned `text`, or only an icon.
    List,    ///< `choice` is the highlighted row, -1 when there are none.
    Busy,    ///< Moves for as long as it is shown.
};

struct ListView {
    struct Column {
        std::string title;
        std::string group; ///< A heading shared with its neighbours.
        int width = 0;     ///< In dialog units, four to an average character. 0 hides the column.
        bool rightAligned = false;
        Icon icon = Icon::None; ///< Drawn instead of the text, wherever the text is not empty.
        bool fixed = false;     ///< Stays in view when the list scrolls sideways.
    };

    std::vector<Column> columns;
    std::vector<int> order; ///< The columns from left to right.
    int sortColumn = -1;
    bool descending = false;

    /// The rows held in memory, a stretch out of what may be millions.
    std::vector<std::vector<std::string>> rows;
    bool moreAbove = false;
    bool moreBelow = false;
    /// A row keeps its number (this plus its index) while others come and go around it, so a display can keep its
    /// place.
    long firstRowNumber = 0;
};

/// In `prompt`, and in the `text` of a page, check or button, "&" marks the accelerator and "&&" is an ampersand.
struct ControlView {
    Kind kind = Kind::Label;
    std::string name;
    std::string prompt;
    std::string text;
    std::string tip;
    Icon icon = Icon::None;

    bool shown = true;   ///< Neither it nor anything around it is hidden. It may still lie on a page at the back.
    bool enabled = true; ///< Neither it nor anything around it is disabled.
    bool readOnly = false;
    /// Why it is hidden, disabled or read-only, in the user's words, where its window says.
    std::string why;
    bool required = false;
    bool bold = false;
    bool secret = false; ///< An entry that does not show what is typed.
    bool rightAligned = false;
    /// Takes its room on the screen even while hidden, so that the window keeps its size when it appears.
    bool keepsRoom = false;
    /// A text that is cut short where it outgrows its width, the whole of it in a tip, rather than widen the window.
    bool cutShort = false;
    int width = 0;     ///< The characters it should have room for; 0 when that is not known.
    int maxLength = 0; ///< The characters that can be typed; 0 for any number.

    std::vector<std::string> choices;
    int choice = -1;
    std::vector<int> barredChoices;       ///< Radio buttons that are greyed out.
    std::shared_ptr<const ListView> list; ///< The same pointer for as long as nothing in it changed.
    int locator = -1;                     ///< The entry that takes letters typed into this list.

    std::vector<int> children; ///< Their order may change while the window is open.
};

/// Controls refer to each other by their index in `controls`. Those that `root` does not lead to are not on screen.
struct WindowView {
    std::string name;
    std::string caption;
    std::vector<ControlView> controls;
    int root = -1;
    int focus = -1;
    /// Goes up whenever the window places the focus, also on the control that has it: its text is to be selected.
    int focusCount = 0;
    int defaultButton = -1;
    /// Pressed by Esc.
    int cancelButton = -1;
    /// Closing the program now would drop an entry in progress.
    bool form = false;
};

/// One thing that the user did.
struct Input {
    enum class Action {
        // Keys. They apply to the control that has the focus.
        Tab,
        BackTab,
        Enter,
        Complete, ///< Ctrl+Enter: the default button, also from a list or a note.
        Escape,
        Insert,       ///< In a list.
        Delete,       ///< In a list.
        Move,         ///< In a list: the highlight goes `number` rows down, or up when negative.
        First,        ///< In a list.
        Last,         ///< In a list.
        Accelerator,  ///< Alt with the letter `number`.
        TurnPage,     ///< Ctrl+Tab and Ctrl+PageDown (`number` 1), or the other way (-1).
        Lookup,       ///< F4
        History,      ///< Ctrl+' or Ctrl+H
        RightsEditor, ///< Ctrl+F8

        // What was done to `control`.
        Focus,
        Press,        ///< A button or check.
        Choose,       ///< Choice, page or list row `number`.
        Open,         ///< A double click on list row `number`.
        Sort,         ///< A click on the heading of column `number`.
        Scroll,       ///< The last (`number` 1) or first (-1) of the rows held came into sight.
        ResizeColumn, ///< Column `number` is now `amount` dialog units wide.
        MoveColumn,   ///< Column `number` was dragged to position `amount`.

        // What happened to the window.
        Activated, ///< The user came back to it from another.
        Close,
    };

    Action action = Action::Tab;
    int control = -1;
    int number = 0;
    int amount = 0;
    /// The text of the focused entry, if the user has edited it since the window was last shown.
    std::optional<std::string> typed;
};

enum class MessageIcon { None, Stop, Question, Exclamation, Information };

/// A message box. A "|" in the text is a line break.
struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
};

/// The usual refusal: "Warning", with the stop icon.
inline Message warning(std::string text) {
    return {std::move(text), "Warning", MessageIcon::Stop};
}

/// A refusal of something that the user can put right on the spot.
inline Message exclamation(std::string text, std::string caption = "Warning") {
    return {std::move(text), std::move(caption), MessageIcon::Exclamation};
}

/// A report, ready for paper.
struct Printout {
    std::string title;
    /// What a saved copy is called at first, such as the document's number; the title when empty.
    std::string name;
    /// Each starts on a new page, and may run over several. They are written in the HTML that QTextDocument knows.
    std::vector<std::string> sections;
    double pageWidthMm = 210;
    double pageHeightMm = 297;
    double marginMm = 15;
    bool pageNumbers = true;
    /// False when it may only be looked at.
    bool printable = true;
};

/// Shows the windows of one thread. They form a chain: only the innermost takes input. All calls block that thread.
class Display {
public:
    /// Thrown by a call that waits for the user when there is no user any more. It ends all of the thread's windows.
    struct HangUp {};

    virtual ~Display() = default;

    /// Adds a window to the chain.
    virtual void open(WindowView window) = 0;
    /// Shows the innermost window in a new state, while the thread works on.
    virtual void show(WindowView window) = 0;
    /// Shows the innermost window in a new state, and waits for the user.
    virtual Input next(WindowView window) = 0;
    /// Takes the innermost window away. Never throws.
    virtual void close() = 0;

    /// A box with an OK button.
    virtual void tell(const Message& message) = 0;
    /// A box with Yes and No, where No is the default. True for Yes.
    virtual bool ask(const Message& question) = 0;
    /// A print preview. True when the user printed it or saved it as PDF.
    virtual bool preview(const Printout& printout) = 0;
};

} // namespace korva
