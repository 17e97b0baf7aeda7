/*
 * Shows buttons, check boxes, radio sets and drop-down lists as the window's view has them, and
 * reports what the user asks of them. A click or key goes to the window as a Press or a Choose,
 * and the new state comes back through `refresh`. Clicks are reported with `sendInTurn`, keys with
 * `send`. Radio sets and drop-downs find a choice by key in the same way, each with its own memory
 * of the letters typed. `makeChooser` picks the class by the control's kind.
 */
#include "control_widget.h"
#include "icons.h"
#include "look.h"
#include "window_screen.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include <algorithm>

namespace korva::host {
namespace {

using Action = Input::Action;

/// Stays as it is when clicked.
template <class Box>
class Obedient : public Box {
public:
    using Box::Box;

protected:
    // Qt calls this on a click to flip the mark, and emits `clicked` all the same. Left empty, the
    // mark moves only by `setChecked`, which `refresh` calls with the window's answer.
    void nextCheckState() override {}
};

bool barred(const ControlView& view, int choice) {
    return std::ranges::count(view.barredChoices, choice) > 0;
}

/// Finds the choice that a key leads to: an arrow, Home, End, or the first letters of its text.
class ChoiceKeys {
public:
    // Gives nothing when the key leads back to the present choice, so callers need not compare
    // before they send. The helpers below return the present choice for "not found" and rely on
    // this.
    std::optional<int> choiceFor(const Key& key, const ControlView& view) {
        const int count = static_cast<int>(view.choices.size());
        if (count == 0 || view.readOnly)
            return {};
        int choice = view.choice;
        if (key.printable())
            choice = startingWith(key, view);
        else if (key.code == Qt::Key_Home || key.code == Qt::Key_End)
            choice = key.code == Qt::Key_Home ? firstOpen(view, 0, 1) : firstOpen(view, count - 1, -1);
        else if (key.arrow() != 0)
            choice = firstOpen(view, choice + key.arrow(), key.arrow());
        return choice != view.choice ? std::optional(choice) : std::nullopt;
    }

    void forget() { letters_.clear(); }

private:
    // With four choices, 2 barred and 1 chosen, a step of 1 starts at 2, passes it and gives 3.
    // From 3 it starts at 4, outside the list, so the choice stays. A present choice of -1 steps
    // to 0.
    static int firstOpen(const ControlView& view, int from, int step) {
        for (int choice = from; choice >= 0 && choice < std::ssize(view.choices); choice += step)
            if (!barred(view, choice))
                return choice;
        return view.choice;
    }

    int startingWith(const Key& key, const ControlView& view) {
        // Only the typist's own pause begins a new word, not the time that the window took over the last letter.
        constexpr quint64 kPauseMs = 1000;
        // A letter 1000 ms after the last still adds to the word; at 1001 ms it begins a new one.
        // The pause is added to the old time, not taken as a difference, which would wrap if the
        // new time were the smaller.
        if (key.pressedAt > std::exchange(lastLetterAt_, key.pressedAt) + kPauseMs)
            forget();
        const QString& letter = key.text;
        letters_ += letter;
        // A word is looked for from the present choice on; a letter, also when repeated, steps past it.
        const int count = static_cast<int>(view.choices.size());
        // The whole word goes first, then the last letter alone. So a second "a" that finds
        // nothing as "aa" still moves on to the next choice with an "a".
        for (const QString& start : {letters_, letter}) {
            for (int step = 0; step < count; ++step) {
                // The search wraps round: with 2 of three choices chosen, a single letter starts
                // at (3 + 0) % 3 = 0. The `max` lifts a choice of -1 to 0 when a longer word is
                // looked for, as a negative index must not reach the list.
                const int choice = (std::max(view.choice + (start.size() == 1 ? 1 : 0), 0) + step) % count;
                // The accelerator's mark is no part of what is typed: "S&ave" must be found by
                // "sa".
                const QString text = QString::fromStdString(view.choices[choice]).remove('&');
                if (!barred(view, choice) && text.startsWith(start, Qt::CaseInsensitive))
                    return choice;
            }
        }
        return view.choice;
    }

    QString letters_;
    quint64 lastLetterAt_ = 0;
};

template <class Widget>
class Pressable : public ControlAs<Widget> {
public:
    // The signal is tied to `this` as its context, so the connection ends with the widget.
    Pressable(WindowScreen& window, int index) : ControlAs<Widget>(window, index) {
        this->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QObject::connect(this, &Widget::clicked, this, [this] { this->sendInTurn(Action::Press); });
    }

    void takeKey(const Key& key) override {
        if (key.code == Qt::Key_Space)
            this->send(Action::Press);
    }
};

class Button : public Pressable<QPushButton> {
public:
    using Pressable::Pressable;

    // A caption 40 wide with an icon of 16 gives 40 + 18 + 18 = 76; without the icon it gives 58,
    // raised to 68. The mark of the accelerator adds no width. A button that is empty or reads
    // "..." is nearly square, to stand beside a field.
    QSize sizeHint() const override {
        constexpr int kNarrowest = 68;
        const int line = lineHeight(fontMetrics());
        if (text().isEmpty() || text() == "...")
            return {line + 2, line};
        const int caption = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
        return {std::max(kNarrowest, caption + (icon().isNull() ? 0 : iconSize().width() + 2) + 18), line + 4};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void refresh() override {
        // The icon is made anew only when it differs from the last one shown. `icon_` starts as
        // None, which is what a new button has.
        if (std::exchange(icon_, view().icon) != view().icon)
            setIcon(iconOf(icon_));
        setText(QString::fromStdString(view().text));
        setDefault(window_.view().defaultButton == index_);
    }

    Icon icon_ = Icon::None;
};

class Check : public Pressable<Obedient<QCheckBox>> {
public:
    Check(WindowScreen& window, int index) : Pressable(window, index) { setFixedHeight(lineHeight(fontMetrics())); }

private:
    void refresh() override {
        setText(QString::fromStdString(view().text));
        // `setChecked` does not emit `clicked`, so showing the state is not reported back as a
        // press.
        setChecked(view().choice == 1);
    }
};

class Radios : public ControlAs<QWidget> {
public:
    Radios(WindowScreen& window, int index) : ControlAs(window, index) { line_->setContentsMargins({}); }

    bool tall() const override { return line_->direction() == QBoxLayout::TopToBottom; }

    void takeFocus() override {
        // The choice is raised to 0 before it becomes a `size_t`: -1 would otherwise turn into a
        // huge number and clamp to the last button instead of the first.
        if (!buttons_.empty())
            buttons_[std::clamp<size_t>(std::max(view().choice, 0), 0, buttons_.size() - 1)]->setFocus();
    }
    void selectText() override { keys_.forget(); }

    void takeKey(const Key& key) override {
        if (const auto choice = keys_.choiceFor(key, view()))
            send(Action::Choose, *choice);
    }

private:
    void refresh() override {
        // Buttons are replaced only when the texts differ; a change of choice or of what is barred
        // keeps them, and with them the focus one may hold.
        if (choices_ != view().choices)
            makeButtons();
        for (int choice = 0; choice < std::ssize(buttons_); ++choice) {
            buttons_[choice]->setChecked(choice == view().choice);
            buttons_[choice]->setEnabled(!barred(view(), choice));
        }
    }

    void makeButtons() {
        constexpr size_t kLongestLine = 60;
        choices_ = view().choices;
        // Deleting a button also takes it out of the layout. The list is emptied first, so it
        // holds no pointer to a deleted button.
        qDeleteAll(std::exchange(buttons_, {}));
        size_t length = 0;
        for (int choice = 0; choice < std::ssize(choices_); ++choice) {
            auto* button = buttons_.emplace_back(new Obedient<QRadioButton>(QString::fromStdString(choices_[choice])));
            // Qt refuses to uncheck the checked button of an exclusive set, so a choice of -1
            // could not be shown. Here `refresh` sets every mark itself.
            button->setAutoExclusive(false);
            // A click must not move the focus by itself; `takeFocus` can still set it here, as the
            // policy does not bind `setFocus`.
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedHeight(lineHeight(fontMetrics()));
            connect(button, &QRadioButton::clicked, this, [this, choice] { sendInTurn(Action::Choose, choice); });
            line_->addWidget(button);
            length += choices_[choice].size();
        }
        // The length is in bytes of the texts together: 60 still stand in a line, 61 go one below
        // another. The direction must be set before the spacing, because `tall` reads it.
        line_->setDirection(length > kLongestLine ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        line_->setSpacing(tall() ? 0 : kMargin);
    }

    QBoxLayout* line_ = new QHBoxLayout(this);
    std::vector<std::string> choices_;
    std::vector<QRadioButton*> buttons_;
    ChoiceKeys keys_;
};

class Drop : public ControlAs<QComboBox> {
public:
    Drop(WindowScreen& window, int index) : ControlAs(window, index) {
        setSizeAdjustPolicy(AdjustToContents);
        setMaxVisibleItems(16);
        setItemDelegate(new QStyledItemDelegate(this));
        setFixedHeight(lineHeight(fontMetrics()));
        connect(this, &QComboBox::activated, this, [this](int choice) {
            // Qt has already moved to the picked entry. It is put back until the window accepts
            // the choice and `refresh` shows it; `setCurrentIndex` does not emit `activated`
            // again.
            setCurrentIndex(control().choice);
            sendInTurn(Action::Choose, choice);
        });
    }

    // With no width set and digits 7 wide, the result lies between 84 and 336: a Qt hint of 60
    // gives 67 and is raised to 84.
    QSize sizeHint() const override {
        const int digit = fontMetrics().horizontalAdvance('0');
        const int least = control().width > 0 ? roomFor(fontMetrics(), control().width) : 12 * digit;
        return {std::clamp(QComboBox::sizeHint().width() + digit, least, 48 * digit), lineHeight(fontMetrics())};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    void selectText() override { keys_.forget(); }
    // With the list open, keys such as Enter and Escape are for the list, not for the window.
    bool claims(const Key&) const override { return popup().isVisible(); }

    void takeKey(const Key& key) override {
        if (popup().isVisible())
            takeKeyInPopup(key);
        else if (key.code == Qt::Key_Space || (key.alt() && key.code == Qt::Key_Down))
            showPopup();
        else if (const auto choice = keys_.choiceFor(key, control()))
            send(Action::Choose, *choice);
    }

    void showPopup() override {
        if (!control().readOnly && count() > 0)
            QComboBox::showPopup();
    }

protected:
    // Qt's own handler is not called, as it would open the list at once. The request for the focus
    // is queued first and the opening after it, so the check sees whether the focus was granted.
    void mousePressEvent(QMouseEvent*) override {
        // The entry that has the focus may refuse to give it up, and say why.
        sendInTurn(Action::Focus);
        window_.inTurn([this] {
            if (window_.view().focus == index_)
                showPopup();
        });
    }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    // Both base classes have a `view`: Qt's is the list that pops up, ours is the state of the
    // control. These two names keep them apart.
    const ControlView& control() const { return ControlWidget::view(); }
    QAbstractItemView& popup() const { return *QComboBox::view(); }

    // Tab, Enter and Space take the marked entry; Escape and Alt with an arrow close the list
    // without taking it. Other keys go on to the list, to move the mark.
    void takeKeyInPopup(const Key& key) {
        const bool tab = key.code == Qt::Key_Tab || key.code == Qt::Key_Backtab;
        const bool takes = tab || key.enter() || key.code == Qt::Key_Space;
        if (!takes && key.code != Qt::Key_Escape && !(key.alt() && key.arrow() != 0))
            return key.sendTo(&popup());
        const int choice = popup().currentIndex().row();
        hidePopup();
        if (!takes || choice < 0)
            return;
        // The choice is sent before Tab is replayed, so it is made before the focus moves on. The
        // list is hidden by then, so `claims` no longer holds the key back.
        send(Action::Choose, choice);
        if (tab)
            window_.replay(key);
    }

    void refresh() override {
        if (choices_ != control().choices) {
            choices_ = control().choices;
            clear();
            for (const std::string& choice : choices_)
                addItem(QString::fromStdString(choice));
        }
        // This must follow the filling, since Qt selects the first entry added to an empty box. -1
        // shows none.
        setCurrentIndex(control().choice);
    }

    // A read-only box is drawn as if disabled but stays enabled, so it can still hold the focus.
    void initStyleOption(QStyleOptionComboBox* option) const override {
        QComboBox::initStyleOption(option);
        if (control().readOnly)
            option->state &= ~QStyle::State_Enabled;
    }

    std::vector<std::string> choices_;
    ChoiceKeys keys_;
};

} // namespace

// Any kind not named here becomes a button, so the caller must pass only controls meant for this
// function.
ControlWidget* makeChooser(WindowScreen& window, int index) {
    switch (window.view().controls[index].kind) {
    case Kind::Check:
        return new Check(window, index);
    case Kind::Radios:
        return new Radios(window, index);
    case Kind::Drop:
        return new Drop(window, index);
    default:
        return new Button(window, index);
    }
}

} // namespace korva::host
