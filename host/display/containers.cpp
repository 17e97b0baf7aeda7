/*
 * Lays out the controls that hold others: rows, columns, forms, pages, groups and tabs. Each
 * `arrange` builds a new layout from the children on screen, asking them how tall they are and how
 * keen on spare room; `stack` does this for everything set one below another. A prompt is placed
 * by the parent of the control it belongs to, and a row without one lends out that of its first
 * child. `alignForms` works on the grids that `stack` has made, so it must run after the forms are
 * arranged, and again whenever they are.
 */
#include "containers.h"

#include "look.h"
#include "window_screen.h"
#include "wrapping_layout.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>

namespace korva::host {
namespace {

// Goes by the children listed, not by the kind: a group that lists none does not count.
bool isContainer(const ControlWidget& control) {
    return !control.view().children.empty();
}

/// The prompt that goes in front of a control, if any: its own, or the one that a row lends.
QLabel* promptOf(const WindowScreen& window, int index) {
    const ControlWidget& control = window.control(index);
    if (!control.view().prompt.empty())
        return &control.prompt();
    // Only the first child on screen can lend its prompt, and it may be a row that borrows in
    // turn. If the first has none, the result is null even when a later child has one.
    const std::vector<int> children = window.childrenOnScreen(index);
    return control.view().kind == Kind::Row && !children.empty() ? promptOf(window, children.front()) : nullptr;
}

// The old layout must go first, as Qt does not install a second one on a widget. Deleting it
// leaves the widgets in it alive as children of `parent`, so the caller has to add them again.
template <class Layout>
Layout* renewLayout(QWidget& parent) {
    delete parent.layout();
    auto* layout = new Layout(&parent);
    layout->setContentsMargins({});
    layout->setSpacing(kGap);
    return layout;
}

template <class Widget>
class Container : public ControlAs<Widget> {
public:
    using ControlAs<Widget>::ControlAs;

    // As keen as the keenest member, each way by itself. A stretch counts only along the line it
    // stands in: beside a button that wants nothing it makes a row {1, 0}, but a column {0, 1}.
    Growth growth() const override {
        const bool row = this->view().kind == Kind::Row;
        Growth most;
        for (const ControlWidget* child : members()) {
            const bool stretch = child->view().kind == Kind::Stretch;
            const Growth growth = child->growth();
            most.across = std::max(most.across, stretch && !row ? 0 : growth.across);
            most.down = std::max(most.down, stretch && row ? 0 : growth.down);
        }
        return most;
    }

    bool tall() const override { return true; }

protected:
    void refresh() override {}

    std::vector<int> memberIndices() const { return this->window_.childrenOnScreen(this->index_); }

    std::vector<ControlWidget*> members() const {
        std::vector<ControlWidget*> members;
        for (const int child : memberIndices())
            members.push_back(&this->window_.control(child));
        return members;
    }
};

class Stretch : public ControlAs<QWidget> {
public:
    using ControlAs::ControlAs;
    Growth growth() const override { return {1, 1}; }

private:
    void refresh() override {}
};

class Row : public Container<QWidget> {
public:
    using Container::Container;

    bool tall() const override { return std::ranges::any_of(members(), &ControlWidget::tall); }

    // Five buttons or more may wrap onto further lines, unless a member is tall; four stay in one
    // line.
    void arrange() override {
        constexpr int kManyButtons = 5;
        const auto isButton = [](const ControlWidget* child) { return child->view().kind == Kind::Button; };
        if (!tall() && std::ranges::count_if(members(), isButton) >= kManyButtons)
            arrangeWrapping();
        else
            arrangeInLine();
    }

private:
    /// Null where the prompt is lent.
    QLabel* promptInRow(int child) const {
        // When the row has no prompt of its own, `promptOf` hands the first child's to whoever
        // places the row. Adding it here as well would pull it back out of that place. Callers
        // pass a child from `memberIndices`, so there is a front to compare with.
        return view().prompt.empty() && child == memberIndices().front() ? nullptr : promptOf(window_, child);
    }

    void arrangeWrapping() {
        auto* layout = renewLayout<WrappingLayout>(*this);
        for (const int child : memberIndices()) {
            if (QLabel* prompt = promptInRow(child))
                layout->addWidget(prompt);
            layout->addWidget(&window_.control(child).widget());
        }
    }

    void arrangeInLine() {
        auto* layout = renewLayout<QHBoxLayout>(*this);
        // A member must match this to get spare room: with growths of 0, 1 and 2 across, the 2
        // gets it and the 1 keeps its own width. At 0 the tall containers share it.
        const int keenest = growth().across;
        const Qt::Alignment level = tall() ? Qt::AlignTop : Qt::AlignVCenter;
        bool filled = false;
        bool afterForm = false;
        for (const int child : memberIndices()) {
            const ControlWidget& control = window_.control(child);
            const bool form = control.view().kind == Kind::Form;
            QLabel* prompt = promptInRow(child);
            // Nothing is added before the first control. A form is set off on both sides, which is
            // why `afterForm` carries over to the next child.
            if (layout->count() > 0 && (prompt != nullptr || form || afterForm))
                layout->addSpacing(form || afterForm ? 2 * kGap : kGap);
            if (prompt != nullptr)
                layout->addWidget(prompt, 0, level);
            // Spare room goes to the keenest; forms and groups side by side share what nothing else wants. Stretch
            // factors would do that at the cost of the others' own widths.
            const bool takesSpare =
                keenest > 0 ? control.growth().across == keenest : isContainer(control) && control.tall();
            // The policy outlives the layout, so both cases are set each time; a control that took
            // the spare room before may have to give it up now. The vertical policy is kept.
            QSizePolicy policy = control.widget().sizePolicy();
            policy.setHorizontalPolicy(takesSpare ? QSizePolicy::Expanding : QSizePolicy::Maximum);
            control.widget().setSizePolicy(policy);
            // An empty alignment lets the widget fill the height of the row; any other keeps it at
            // its own height.
            const bool fillsHeight = control.tall() && (isContainer(control) || control.growth().down > 0);
            layout->addWidget(&control.widget(), 0, fillsHeight ? Qt::Alignment() : level);
            filled = filled || takesSpare;
            afterForm = form;
        }
        // When no control takes the spare width, this does, and the controls stay together at the
        // left.
        if (!filled)
            layout->addStretch();
    }
};

/// A column, a form or a page.
class Column : public Container<QWidget> {
public:
    using Container::Container;

    void arrange() override {
        const Kind kind = view().kind;
        QLayout* layout =
            stack(*this, window_, memberIndices(), kind == Kind::Form ? Prompts::InFront : Prompts::Inline);
        // The margin comes after `stack`, whose new layout starts with none.
        if (kind == Kind::Page)
            layout->setContentsMargins(0, kGap + 2, 0, 0);
    }
};

class Group : public Container<QGroupBox> {
public:
    using Container::Container;

    void arrange() override {
        // `alignForms` counts on the left margin being `kMargin` when it works out how far a form
        // in a group is set in. Change both together.
        stack(*this, window_, memberIndices(), Prompts::Inline)->setContentsMargins(kMargin, kGap, kMargin, kGap + 2);
    }

private:
    // A group box reads a single & as the mark of an accelerator. Doubled, "R&D" shows as written.
    void refresh() override { setTitle(QString::fromStdString(view().text).replace("&", "&&")); }
};

// Reports the tab that was clicked but does not turn to it: the Qt handlers for the mouse button
// and the wheel are not called. `Tabs::refresh` moves the current tab when the view says so.
class TabBar : public QTabBar {
public:
    explicit TabBar(std::function<void(int)> clicked) : clicked_(std::move(clicked)) {
        setFocusPolicy(Qt::NoFocus);
        setExpanding(false);
        setDrawBase(false);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const int tab = tabAt(event->pos());
        if (tab >= 0 && isTabEnabled(tab) && event->button() == Qt::LeftButton)
            clicked_(tab);
    }
    void wheelEvent(QWheelEvent*) override {}
    void paintEvent(QPaintEvent* event) override {
        // The line is drawn first, so the tabs paint over it. The painter is a temporary that ends
        // with this statement, as Qt's own must not open while another is active on the same
        // widget.
        QPainter(this).fillRect(0, height() - 1, width(), 1, colour::kLine);
        QTabBar::paintEvent(event);
    }

private:
    std::function<void(int)> clicked_;
};

class Tabs : public Container<QWidget> {
public:
    Tabs(WindowScreen& window, int index)
        : Container(window, index),
          bar_(new TabBar([this](int tab) { sendInTurn(Input::Action::Choose, pageOf(tab)); })) {
        auto* layout = renewLayout<QVBoxLayout>(*this);
        layout->setSpacing(0);
        layout->addWidget(bar_);
        layout->addWidget(pages_, 1);
    }

    void arrange() override {
        // Removing a page from the stack does not delete it. The pages go back in the order of
        // `memberIndices`, which `refresh` uses to find the one in front.
        while (pages_->count() > 0)
            pages_->removeWidget(pages_->widget(0));
        for (ControlWidget* page : members())
            pages_->addWidget(&page->widget());
        pages_->setVisible(std::ranges::any_of(members(), [](auto* page) { return isContainer(*page); }));
        refresh();
    }

    /// A list on a page at the back yields to one that is always in sight.
    Growth growth() const override {
        Growth growth = Container::growth();
        // The first page decides, not the one in front, so turning pages does not alter the
        // layout. With pages of growth 0 and 3 down, the result is 1; with 2 first, it stays 3.
        if (!members().empty() && members().front()->growth().down == 0)
            growth.down = std::min(growth.down, 1);
        return growth;
    }

    void takeFocus() override { bar_->setFocus(); }

    void takeKey(const Key& key) override {
        // The arrow's direction is sent, not a page; the window settles which page that leads to.
        if (key.arrow() != 0)
            send(Input::Action::TurnPage, key.arrow());
    }

private:
    /// Those with a tab. A hidden page that keeps its room has none, but lends its size to the rest.
    std::vector<int> tabbed() const {
        std::vector<int> pages = memberIndices();
        std::erase_if(pages, [this](int page) { return !window_.control(page).view().shown; });
        return pages;
    }

    /// Hidden pages have no tab, but count in `choice`.
    int pageOf(int tab) const {
        // Goes from the tab's number to the control's index, and from there to its place among the
        // children. With children 4, 5 and 6 and 5 hidden, tab 1 is control 6, which is page 2.
        // `at` throws for a tab that does not exist.
        const std::vector<int>& pages = view().children;
        return static_cast<int>(std::ranges::find(pages, tabbed().at(tab)) - pages.begin());
    }

    // Tabs are changed in place: surplus ones go from the end, missing ones are added, and the
    // rest are touched only where title or state differs.
    void refresh() override {
        std::vector<ControlWidget*> pages;
        for (const int page : tabbed())
            pages.push_back(&window_.control(page));
        while (bar_->count() > std::ssize(pages))
            bar_->removeTab(bar_->count() - 1);
        for (int tab = 0; tab < std::ssize(pages); ++tab) {
            const ControlView& page = pages[tab]->view();
            const QString title = QString::fromStdString(page.text);
            if (tab == bar_->count())
                bar_->addTab(title);
            else if (bar_->tabText(tab) != title)
                bar_->setTabText(tab, title);
            if (bar_->isTabEnabled(tab) != page.enabled)
                bar_->setTabEnabled(tab, page.enabled);
        }
        // If the chosen page has no tab, none matches and the bar stays as it was.
        for (int tab = 0; tab < std::ssize(pages); ++tab)
            if (pageOf(tab) == view().choice)
                bar_->setCurrentIndex(tab);
        const std::vector<int> stacked = memberIndices();
        // A choice of -1 brings the first child to the front. If the page is not among those on
        // screen, the stack is left alone.
        const auto inFront = std::ranges::find(stacked, view().children.at(std::max(view().choice, 0)));
        if (inFront != stacked.end())
            pages_->setCurrentIndex(static_cast<int>(inFront - stacked.begin()));
    }

    TabBar* bar_;
    QStackedWidget* pages_ = new QStackedWidget;
};

} // namespace

// Column 0 of the grid is for prompts and column 1 for fields, which gets the spare width. A
// control that starts at the left edge spans both.
QLayout* stack(QWidget& parent, const WindowScreen& window, const std::vector<int>& controls, Prompts prompts) {
    auto* grid = renewLayout<QGridLayout>(parent);
    grid->setHorizontalSpacing(kMargin);
    grid->setVerticalSpacing(prompts == Prompts::InFront ? kGap - 2 : kGap);
    grid->setColumnStretch(1, 1);
    const bool anyPrompt = std::ranges::any_of(controls, [&](int index) { return promptOf(window, index) != nullptr; });
    bool filled = false;
    int row = 0;
    for (const int index : controls) {
        const ControlWidget& control = window.control(index);
        const Growth growth = control.growth();
        QLabel* prompt = promptOf(window, index);
        // A control that grows downwards, outside a form, has its prompt on a row of its own above
        // it, so that it can use the full width.
        const bool promptAbove = prompts == Prompts::Inline && growth.down > 0;
        if (prompt != nullptr && promptAbove)
            grid->addWidget(prompt, row++, 0, 1, 2);
        else if (prompt != nullptr)
            grid->addWidget(prompt, row, 0, control.tall() ? Qt::AlignTop : Qt::AlignVCenter);

        // In a form with prompts, a check box without one goes to column 1 under the fields; a
        // label or a tall control without one starts in column 0 and spans both.
        const bool linesUp = prompts == Prompts::InFront && !control.tall() && control.view().kind != Kind::Label;
        const bool indented = prompt != nullptr ? !promptAbove : linesUp;
        const int column = indented || !anyPrompt ? 1 : 0;
        const bool fillsWidth = growth.across > 0 || isContainer(control);
        grid->addWidget(&control.widget(), row, column, 1, 2 - column, fillsWidth ? Qt::Alignment() : Qt::AlignLeft);
        grid->setRowStretch(row++, growth.down);
        filled = filled || growth.down > 0;
    }
    // When nothing grows, an empty last row takes the spare height, and the controls stay at the
    // top.
    if (!filled)
        grid->setRowStretch(row, 1);
    return grid;
}

void alignForms(const WindowScreen& window, int column) {
    // Each form's grid, with how far a group around it sets it in.
    std::vector<std::pair<QGridLayout*, int>> forms;
    int edge = 0;
    // Notes a form's grid and moves `edge` out if needed. A form whose widest prompt is 50 and one
    // set in by 10 with 70 give an edge of 80, so their prompt columns become 80 and 70 wide.
    // Forms without a prompt are left out.
    const auto take = [&](int index, int inset) {
        const ControlWidget& form = window.control(index);
        if (form.view().kind != Kind::Form)
            return;
        int widest = 0;
        for (const int child : window.childrenOnScreen(index))
            if (const QLabel* prompt = promptOf(window, child))
                widest = std::max(widest, prompt->sizeHint().width());
        if (widest == 0)
            return;
        edge = std::max(edge, inset + widest);
        // The cast holds because `Column::arrange` gives a form its layout through `stack`, which
        // makes a grid.
        forms.emplace_back(static_cast<QGridLayout*>(form.widget().layout()), inset);
    };
    for (const int child : window.childrenOnScreen(column)) {
        const ControlWidget& control = window.control(child);
        take(child, 0);
        if (control.view().kind == Kind::Group)
            for (const int inner : window.childrenOnScreen(child))
                take(inner, control.widget().contentsMargins().left() + kMargin);
    }
    for (const auto& [grid, inset] : forms)
        grid->setColumnMinimumWidth(0, edge - inset);
}

// Forms and pages fall to the default along with plain columns; `Column` tells them apart by the
// kind when it arranges.
ControlWidget* makeContainer(WindowScreen& window, int index) {
    switch (window.view().controls[index].kind) {
    case Kind::Row:
        return new Row(window, index);
    case Kind::Group:
        return new Group(window, index);
    case Kind::Tabs:
        return new Tabs(window, index);
    case Kind::Stretch:
        return new Stretch(window, index);
    default:
        return new Column(window, index);
    }
}

} // namespace korva::host
