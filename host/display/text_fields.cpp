/*
 * Implements the controls that show or take text, along with a busy bar, and picks the class for a
 * control's kind in `makeTextField`. Each `refresh` copies the window's view into its widget and,
 * for the editors, touches only text that differs, so that the cursor and selection survive. In
 * the other direction, `takeTyped` hands over what the user typed, once, and then counts the field
 * as unchanged. Sizes are reckoned in characters through `roomFor`, so they follow the font.
 */
#include "characters.h"
#include "control_widget.h"
#include "look.h"
#include "window_screen.h"

#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <algorithm>

namespace korva::host {
namespace {

void tint(QWidget& field, const ControlView& view) {
    // Read-only outranks required: a field that is both gets the grey.
    const QColor base = view.readOnly ? colour::kReadOnly : view.required ? colour::kRequired : colour::kPaper;
    QPalette palette = field.palette();
    // Setting a palette sends change events and repaints, so an unchanged colour stops here.
    if (palette.color(QPalette::Active, QPalette::Base) == base)
        return;
    palette.setColor(QPalette::Active, QPalette::Base, base);
    palette.setColor(QPalette::Inactive, QPalette::Base, base);
    field.setPalette(palette);
}

class Label : public ControlAs<QLabel> {
public:
    Label(WindowScreen& window, int index) : ControlAs(window, index) { setTextFormat(Qt::PlainText); }

    bool tall() const override { return text().contains('\n'); }

    // An empty line of text keeps the height of one, so that the window need not grow when it fills.
    QSize sizeHint() const override { return text().isEmpty() ? QSize(0, oneLine().height()) : QLabel::sizeHint(); }
    QSize minimumSizeHint() const override {
        return text().isEmpty() ? QSize(0, oneLine().height()) : QLabel::minimumSizeHint();
    }

private:
    QSize oneLine() const {
        // A spare label with the same font is measured, because the empty one has no text to take
        // a height from.
        QLabel line(QStringLiteral("M"));
        line.setFont(font());
        return line.sizeHint();
    }

    void refresh() override {
        setText(wrapped(QString::fromStdString(view().text)));
        setAlignment(Qt::AlignVCenter | (view().rightAligned ? Qt::AlignRight : Qt::AlignLeft));
    }

    // Broken here rather than by the label, whose height would then hang on the width that it gets.
    static QString wrapped(QString text) {
        constexpr int kLineLength = 90;
        // Each line breaks at its last blank once it passes 90 characters: with blanks at 85 and
        // 93, the break replaces the one at 85 when `at` reaches 91, and the next line starts at
        // 86. A single word beyond the limit stays whole. One character replaces another, so the
        // positions stay valid.
        for (qsizetype at = 0, lineStart = 0, blank = -1; at < text.size(); ++at) {
            if (text[at] == '\n')
                lineStart = at + 1;
            else if (text[at] == ' ')
                blank = at;
            if (at - lineStart > kLineLength && blank > lineStart) {
                text[blank] = '\n';
                lineStart = blank + 1;
            }
        }
        return text;
    }
};

// Text that the user cannot edit. It is painted here rather than by a label, so that a description
// can end in an ellipsis and a figure can be squeezed.
class Output : public ControlAs<QWidget> {
public:
    Output(WindowScreen& window, int index) : ControlAs(window, index) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    Growth growth() const override { return {wordy() ? 1 : 0, 0}; }

    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        const int characters = view().width > 0 ? view().width : kShort;
        int width = roomFor(metrics, characters);
        // A description 40 wide asks for 26 characters, since it may be cut. A code 12 wide asks
        // for 12, or for more if its text needs it, up to twice the widest field. Right-aligned
        // figures keep the width they were given.
        if (!view().rightAligned && (view().cutShort || (wordy() && view().width > 0)))
            width = roomFor(metrics, std::min(characters, kWordy));
        else if (!view().rightAligned)
            width = std::max(width, std::min(metrics.horizontalAdvance(text_) + 2 * kPadding + 2,
                                             roomFor(metrics, kWidestField) * 2));
        return {width, lineHeight(metrics)};
    }

    QSize minimumSizeHint() const override {
        // A description may shrink to ten characters; anything else holds its full hint.
        return wordy() ? QSize(roomFor(fontMetrics(), kShort), sizeHint().height()) : sizeHint();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A name beside its code needs no box; a figure after its own prompt does.
        if (!view().prompt.empty() || view().rightAligned) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour::kReadOnly);
            painter.drawRoundedRect(rect(), 3, 3);
        }
        const QRect room = rect().adjusted(kPadding, 0, -kPadding, 0);
        painter.setPen(palette().color(QPalette::Text));
        bool whole = true;
        if (const int needed = fontMetrics().horizontalAdvance(text_); view().rightAligned && needed > room.width()) {
            // A figure is never cut short, nor does it widen the window: one that outgrows its room is drawn narrower.
            painter.translate(room.left(), 0);
            // A figure that needs 120 pixels in a room of 90 is drawn at 0.75 of its width and
            // full height. The shift before it makes the left padding the fixed point of the
            // scaling.
            painter.scale(static_cast<qreal>(room.width()) / needed, 1);
            painter.drawText(QRect(0, room.top(), needed, room.height()), Qt::AlignVCenter | Qt::AlignRight, text_);
            whole = false;
        } else {
            const QString fitted = fontMetrics().elidedText(text_, Qt::ElideRight, room.width());
            painter.drawText(room, Qt::AlignVCenter | (view().rightAligned ? Qt::AlignRight : Qt::AlignLeft), fitted);
            whole = fitted == text_;
        }
        // Only painting knows whether the text fitted, so the tip is set here, and only if the
        // view brings none. The paragraph tag makes Qt wrap a long tip, and the escaping keeps the
        // text literal.
        if (view().tip.empty())
            setToolTip(whole ? QString() : "<p>" + text_.toHtmlEscaped() + "</p>");
    }

private:
    static constexpr int kShort = 10;
    static constexpr int kWordy = 26;

    /// A description, which may be cut short; a number or a code never is, and a number keeps its room.
    bool wordy() const { return !view().rightAligned && (view().width == 0 || view().width > kWordy); }

    void refresh() override {
        const QString text = QString::fromStdString(view().text).replace('\n', ' ');
        // Stores the new text and compares the old one in one step. The size hint depends on the
        // text, so a change needs a new layout as well as a repaint.
        if (std::exchange(text_, text) == text)
            return;
        updateGeometry();
        update();
    }

    QString text_;
};

/// What entries and memos share: their text is edited here, but only while the window has its focus on them.
template <class Editor>
class Editable : public ControlAs<Editor> {
public:
    // A drop could change a field that the window does not have its focus on.
    Editable(WindowScreen& window, int index) : ControlAs<Editor>(window, index) { this->setAcceptDrops(false); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Asks the window for the focus, while the editor still places its cursor where the click
        // fell.
        this->sendInTurn(Input::Action::Focus);
        Editor::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Where the platform has a mouse selection, releasing the middle button pastes it, which
        // must not happen in a field that is not being edited.
        if (event->button() != Qt::MiddleButton || this->window_.editing(this->index_))
            Editor::mouseReleaseEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // The menu offers Cut and Paste, so it follows the same rule.
        if (this->window_.editing(this->index_))
            Editor::contextMenuEvent(event);
    }
};

class Entry : public Editable<QLineEdit> {
public:
    Entry(WindowScreen& window, int index) : Editable(window, index) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setTextMargins(2, 0, 2, 0);
        // This signal comes from the user's edits only; a `setText` in `refresh` does not count as
        // typing.
        connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
        setValidator(limit_);
    }

    Growth growth() const override { return {view().width > kWidestField ? 1 : 0, 0}; }
    QSize sizeHint() const override { return sizeFor(kWidestField); }
    QSize minimumSizeHint() const override { return sizeFor(kUsual); }

    void selectText() override { selectAll(); }

    void takeKey(const Key& key) override {
        // A list's keys work from its locator too, as far as an entry has no use for them.
        const bool listKey = key.code == Qt::Key_Up || key.code == Qt::Key_Down || key.code == Qt::Key_PageUp ||
                             key.code == Qt::Key_PageDown || key.code == Qt::Key_Insert;
        const std::vector<ControlView>& controls = window_.view().controls;
        // Finds the shown list, if there is one, that names this entry as its locator.
        const auto list =
            std::ranges::find_if(controls, [&](auto& list) { return list.locator == index_ && list.shown; });
        if (listKey && list != controls.end())
            window_.passOn(key, static_cast<int>(list - controls.begin()));
        else
            key.sendTo(this);
    }

    std::optional<std::string> takeTyped() override {
        return std::exchange(edited_, false) ? std::optional(text().toStdString()) : std::nullopt;
    }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // The view still names this entry if only the whole window lost the focus, and then the
        // cursor stays. Once another control has it, the text is shown from its start.
        if (window_.view().focus != index_)
            setCursorPosition(0);
    }

private:
    static constexpr int kUsual = 20;

    QSize sizeFor(int mostCharacters) const {
        // A width of 50 gives 36 as the hint and 20 as the minimum; a width of 8 gives 8 for both,
        // and no width gives 20.
        const int characters = view().width > 0 ? std::min(view().width, mostCharacters) : kUsual;
        return {roomFor(fontMetrics(), characters), lineHeight(fontMetrics())};
    }

    void refresh() override {
        const QString wanted = QString::fromStdString(view().text);
        // A number with its separators may be longer than what can be typed. Each character may take two units.
        const qsizetype room = view().maxLength > 0 ? std::max(qsizetype{view().maxLength}, charactersIn(wanted)) : 0;
        limit_->setLimit(room);
        const int units = room > 0 ? static_cast<int>(std::min<qsizetype>(2 * room, 32767)) : 32767;
        // Has to come before the text is set, because Qt cuts a new text to the length then in
        // force.
        if (maxLength() != units)
            setMaxLength(units);
        if (text() != wanted) {
            const int cursor = window_.view().focus == index_ ? cursorPosition() : 0;
            setText(wanted);
            setCursorPosition(cursor);
            // New text is selected so that typing replaces it, except after a Focus input, when
            // the cursor stays as it was.
            if (window_.view().focus == index_ && window_.lastInput().action != Input::Action::Focus)
                selectAll();
        }
        if (isReadOnly() != view().readOnly)
            setReadOnly(view().readOnly);
        setEchoMode(view().secret ? Password : Normal);
        setAlignment(Qt::AlignVCenter | (view().rightAligned ? Qt::AlignRight : Qt::AlignLeft));
        tint(*this, view());
    }

    CharacterLimit* limit_ = new CharacterLimit(*this);
    bool edited_ = false;
};

// A note of several lines. Its editor has no length limit of its own, so typing and pasting are
// both checked against `room`.
class Memo : public Editable<QPlainTextEdit> {
public:
    using Editable::Editable;

    Growth growth() const override { return {3, 1}; }
    bool tall() const override { return true; }
    QSize sizeHint() const override { return {roomFor(fontMetrics(), kWidestField), heightFor(3)}; }
    QSize minimumSizeHint() const override { return {roomFor(fontMetrics(), kWidestField / 2), heightFor(2)}; }

    /// A note is added to, so the first key must not wipe it out.
    void selectText() override { moveCursor(QTextCursor::End); }
    // Enter starts a new line while the note can be edited. With Control, or in a read-only note,
    // it is left unclaimed.
    bool claims(const Key& key) const override { return key.enter() && !key.control() && !view().readOnly; }
    void takeKey(const Key& key) override {
        // A full note still takes arrows, Backspace and the like; only keys that would add text
        // are dropped.
        if (!(key.printable() || key.enter()) || room() > 0)
            key.sendTo(this);
    }

    std::optional<std::string> takeTyped() override {
        // Qt clears this mark when `refresh` sets the text, so only the user's changes are
        // reported.
        if (!document()->isModified())
            return {};
        document()->setModified(false);
        return toPlainText().toStdString();
    }

protected:
    void insertFromMimeData(const QMimeData* pasted) override {
        const QString text = pasted->text();
        // Pasted text loses its formatting, and whatever exceeds the room is cut off at a
        // character's end.
        insertPlainText(text.first(endOfCharacters(text, room())));
    }

private:
    int heightFor(int lines) const { return lines * fontMetrics().lineSpacing() + 2 * kPadding + 4; }

    /// How many more characters fit in place of the selection.
    qsizetype room() const {
        if (view().maxLength == 0)
            return std::numeric_limits<int>::max();
        // The selection counts as free: with a limit of 100, 95 characters present and 10 of them
        // selected, 15 more fit. A text from the program may exceed the limit, which gives 0
        // rather than a negative number.
        return std::max<qsizetype>(0, view().maxLength - charactersIn(toPlainText()) +
                                          charactersIn(textCursor().selectedText()));
    }

    void refresh() override {
        const QString wanted = QString::fromStdString(view().text);
        if (toPlainText() != wanted)
            setPlainText(wanted);
        if (isReadOnly() != view().readOnly)
            setReadOnly(view().readOnly);
        tint(*this, view());
    }
};

class Busy : public ControlAs<QProgressBar> {
public:
    // An empty range makes Qt show a bar that moves without measuring progress, so `refresh` has
    // nothing to do.
    Busy(WindowScreen& window, int index) : ControlAs(window, index) { setRange(0, 0); }
    Growth growth() const override { return {1, 0}; }

private:
    void refresh() override {}
};

} // namespace

// `index` must be valid in the view's controls. A kind not named here gets a plain label.
ControlWidget* makeTextField(WindowScreen& window, int index) {
    switch (window.view().controls[index].kind) {
    case Kind::Output:
        return new Output(window, index);
    case Kind::Entry:
        return new Entry(window, index);
    case Kind::Memo:
        return new Memo(window, index);
    case Kind::Busy:
        return new Busy(window, index);
    default:
        return new Label(window, index);
    }
}

} // namespace korva::host
