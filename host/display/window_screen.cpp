/*
 * Builds the widgets of a WindowView inside a scroll area, and sends what the user does there to
 * the chain as an Input. display() walks the view from its root, sets onScreen_ and kept_, and
 * lays the widgets out again only if the walk gives another outline than before; then it places
 * the focus. A key goes through takeKey() either to the focused control or to send(), which marks
 * the window as answered until the next display(). An index into view_.controls also serves for
 * controls_, onScreen_ and kept_.
 */
#include "window_screen.h"

#include "chain.h"
#include "containers.h"
#include "look.h"

#include <QFontMetrics>
#include <QLayout>
#include <QScrollArea>

#include <algorithm>

namespace korva::host {
namespace {

using Action = Input::Action;

// A hidden widget drops out of its Qt layout unless its size policy says otherwise. The prompt is
// a widget of its own and needs the same.
void keepRoomOf(const ControlWidget& control) {
    for (QWidget* widget : {&control.widget(), static_cast<QWidget*>(&control.prompt())}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
}

ControlWidget* makeControl(WindowScreen& window, int index) {
    switch (window.view().controls[index].kind) {
    case Kind::Label:
    case Kind::Output:
    case Kind::Entry:
    case Kind::Memo:
    case Kind::Busy:
        return makeTextField(window, index);
    case Kind::Check:
    case Kind::Radios:
    case Kind::Drop:
    case Kind::Button:
        return makeChooser(window, index);
    case Kind::List:
        return makeList(window, index);
    default:
        return makeContainer(window, index);
    }
}

/// The input for a key that means the same on every control.
std::optional<Input> windowInputOf(const Key& key) {
    // Alt comes first and ends here, so Alt+Enter gives no Enter. Only printable characters other
    // than the space make accelerators.
    if (key.alt()) {
        if (key.code > Qt::Key_Space && key.code <= Qt::Key_AsciiTilde)
            return Input{.action = Action::Accelerator, .number = key.code};
        return {};
    }
    const bool tab = key.code == Qt::Key_Tab || key.code == Qt::Key_Backtab;
    // PageUp counts only with Control: Ctrl+PageUp and Ctrl+Shift+Tab turn the page by -1,
    // Ctrl+Tab by 1.
    const bool back = key.code == Qt::Key_Backtab || key.code == Qt::Key_PageUp || (tab && key.shift());
    if (key.enter())
        return Input{key.control() ? Action::Complete : Action::Enter};
    if (key.control()) {
        if (tab || key.code == Qt::Key_PageDown || key.code == Qt::Key_PageUp)
            return Input{.action = Action::TurnPage, .number = back ? -1 : 1};
        if (key.code == Qt::Key_Apostrophe || key.code == Qt::Key_H)
            return Input{Action::History};
        if (key.code == Qt::Key_F8)
            return Input{Action::RightsEditor};
        // Other keys with Control stop here, so Ctrl+F4 is no Lookup and Ctrl+Escape no Escape.
        return {};
    }
    if (tab)
        return Input{back ? Action::BackTab : Action::Tab};
    if (key.code == Qt::Key_Escape)
        return Input{Action::Escape};
    if (key.code == Qt::Key_F4)
        return Input{Action::Lookup};
    return {};
}

} // namespace

WindowScreen::WindowScreen(Chain& chain, WindowView view) : Screen(chain), scroller_(new QScrollArea) {
    // It scrolls only when the window is made smaller than its controls can get.
    scroller_->setWidget(new QWidget);
    scroller_->setWidgetResizable(true);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(scroller_);
    // Qt sends LayoutRequest to the widget that has the layout, which is the inner one.
    scroller_->widget()->installEventFilter(this);
    display(std::move(view));
}

QSize WindowScreen::sizeHint() const {
    constexpr QSize kSmallest(320, 80);
    // The whole caption fits in the title bar, beside the window's icon and its three buttons, which take about this.
    constexpr int kTitleBarRest = 120;
    QFont title = font();
    title.setBold(true);
    const int captioned = QFontMetrics(title).horizontalAdvance(windowTitle()) + kTitleBarRest;
    return scroller_->widget()->sizeHint().expandedTo(kSmallest).expandedTo({captioned, 0});
}

// The window grows when controls appear that need more room, but leaves alone a size that the user gave it.
bool WindowScreen::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::LayoutRequest)
        return false;
    const QSize needed = scroller_->widget()->minimumSizeHint();
    // Updated even while the window is hidden. needed_ starts as an invalid size, which means
    // there is nothing to compare with yet.
    const QSize before = std::exchange(needed_, needed);
    // With a former need of 400, a window dragged to 600 and a new need of 500, the width stays,
    // since 500 is below 600. The height is compared with the former need alone.
    if (isVisible() && before.isValid())
        growTo({needed.width() > std::max(before.width(), width()) ? sizeHint().width() : 0,
                needed.height() > before.height() ? sizeHint().height() : 0});
    return false;
}

void WindowScreen::showEvent(QShowEvent*) {
    needed_ = scroller_->widget()->minimumSizeHint();
}

/// A field that loses the focus asks for the view, so it must lose it while there still is one.
WindowScreen::~WindowScreen() {
    if (QWidget* field = focusWidget())
        field->clearFocus();
}

void WindowScreen::display(WindowView view) {
    // Compared before view_ is replaced. A changed focusCount places the focus anew even on the
    // same control.
    const bool focusPlaced = view.focus != view_.focus || view.focusCount != view_.focusCount;
    view_ = std::move(view);
    answered_ = false;
    setObjectName(QString::fromStdString(view_.name));
    setWindowTitle(QString::fromStdString(view_.caption));
    if (view_.root < 0)
        return;

    // Existing widgets stay in use for their index, and new slots start as null for
    // displayControl() to fill.
    controls_.resize(view_.controls.size());
    onScreen_.assign(view_.controls.size(), false);
    kept_.assign(view_.controls.size(), false);
    std::vector<int> outline;
    displayControl(view_.root, true, false, outline);
    if (outline != outline_) {
        outline_ = std::move(outline);
        arrange();
    }
    // Showing or hiding a kept control leaves the outline as it was, so arrange() may not have run
    // for it.
    showKept();
    placeFocus(focusPlaced);
}

// Goes down the tree with the parent's flags: a control is off screen if its parent is, and keeps
// its room if its parent does. Its own display() comes after those of its children.
void WindowScreen::displayControl(int index, bool onScreen, bool kept, std::vector<int>& outline) {
    const ControlView& view = view_.controls[index];
    if (controls_[index] == nullptr)
        controls_[index] = makeControl(*this, index);
    kept_[index] = kept || view.keepsRoom;
    // Before it is hidden, or Qt would not ask the layout to make room for it.
    if (kept_[index] && view.kind != Kind::Page)
        keepRoomOf(*controls_[index]);
    onScreen_[index] = onScreen && takesRoom(index, kept_[index]);
    // Four numbers for each control; the child count tells apart trees with the same order of
    // controls. Control 3 with two children, on screen and without a prompt, adds 3, 2, 1, 1.
    outline.insert(outline.end(),
                   {index, static_cast<int>(view.children.size()), onScreen_[index], view.prompt.empty()});
    for (const int child : view.children)
        displayControl(child, onScreen_[index], kept_[index], outline);
    controls_[index]->display();
}

bool WindowScreen::takesRoom(int index, bool kept) const {
    const ControlView& view = view_.controls[index];
    const bool there = view.shown || kept;
    const bool layout = view.kind == Kind::Row || view.kind == Kind::Column || view.kind == Kind::Form;
    // Layouts and groups need a child that takes room: a shown Row with a Stretch and a hidden
    // Label takes none, unless the Label keeps its room. Other kinds, Page among them, go by their
    // own flags.
    if (!there || !(layout || view.kind == Kind::Group))
        return there;
    return std::ranges::any_of(view.children, [&](int child) {
        return view_.controls[child].kind != Kind::Stretch && takesRoom(child, kept || view_.controls[child].keepsRoom);
    });
}

// What keeps its room is placed with the rest, and only shown or hidden in its place.
void WindowScreen::showKept() {
    for (size_t index = 0; index < controls_.size(); ++index) {
        const ControlWidget* control = controls_[index];
        // An index that the walk did not reach has kept_ false, so its null control is not
        // touched.
        if (!kept_[index] || !onScreen_[index] || control->view().kind == Kind::Page)
            continue;
        control->widget().setVisible(control->view().shown);
        control->prompt().setVisible(control->view().shown && !control->view().prompt.empty());
    }
}

std::vector<int> WindowScreen::childrenOnScreen(int index) const {
    std::vector<int> children = view_.controls[index].children;
    std::erase_if(children, [&](int child) { return !onScreen_[child]; });
    return children;
}

void WindowScreen::arrange() {
    stack(*scroller_->widget(), *this, {view_.root}, Prompts::Inline)
        ->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    for (size_t index = 0; index < controls_.size(); ++index)
        if (onScreen_[index])
            controls_[index]->arrange();
    // Only after the controls are placed, as a widget shown without a parent would open as a
    // window of its own.
    for (size_t index = 0; index < controls_.size(); ++index) {
        const ControlWidget* control = controls_[index];
        if (control == nullptr)
            continue;
        control->prompt().setVisible(onScreen_[index] && control->view().shown && !control->view().prompt.empty());
        if (control->view().kind != Kind::Page)
            control->widget().setVisible(onScreen_[index] && control->view().shown);
        else if (onScreen_[index])
            alignForms(*this, static_cast<int>(index));
    }
    alignForms(*this, view_.root);
}

ControlWidget* WindowScreen::focused() const {
    return view_.focus >= 0 && view_.focus < std::ssize(controls_) ? controls_[view_.focus] : nullptr;
}

void WindowScreen::placeFocus(bool placedAnew) {
    ControlWidget* control = focused();
    if (control == nullptr) {
        if (QWidget* stale = focusWidget())
            stale->clearFocus();
        return;
    }
    control->takeFocus();
    if (!placedAnew)
        return;
    // After a click on this very control its text is not selected, which leaves the cursor where
    // it is. The mark is used up either way.
    if (std::exchange(clicked_, -1) != view_.focus)
        control->selectText();
    if (isVisible())
        scroller_->ensureWidgetVisible(&control->widget(), kMargin, kMargin);
}

void WindowScreen::takeKey(const Key& key) {
    ControlWidget* control = focused();
    const std::optional<Input> input = windowInputOf(key);
    // A control that claims a key gets it even if the window has a use for it. Without a focused
    // control, a key that gives no input is dropped.
    if (input && (control == nullptr || !control->claims(key)))
        send(*input);
    else if (control != nullptr)
        control->takeKey(key);
}

void WindowScreen::dismiss() {
    send({Action::Close});
}

void WindowScreen::cameBack() {
    send({Action::Activated});
}

void WindowScreen::send(Input input) {
    // Taken before the input is stored and moved on, so that lastInput_ has the typed text too.
    if (ControlWidget* control = focused())
        input.typed = control->takeTyped();
    lastInput_ = input;
    answered_ = true;
    clicked_ = -1;
    chain().answer(std::move(input));
}

void WindowScreen::sendInTurn(const Input& input) {
    inTurn([this, input] {
        // What was done before may have taken the control out of reach.
        const ControlView& view = view_.controls[input.control];
        if (!view.shown || !view.enabled || (input.action == Action::Focus && input.control == view_.focus))
            return;
        send(input);
        // Set after send(), which clears it, for placeFocus() to find.
        if (input.action == Action::Focus)
            clicked_ = input.control;
    });
}

void WindowScreen::replay(const Key& key) {
    chain().replay(key);
}

void WindowScreen::passOn(const Key& key, int index) {
    const ControlView& view = view_.controls[index];
    // A replayed key is not passed on again, so two controls cannot hand it to each other without
    // end.
    if (key.replayed || !view.shown || !view.enabled)
        return;
    replay(key);
    send({.action = Action::Focus, .control = index});
}

} // namespace korva::host
