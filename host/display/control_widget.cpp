#include "control_widget.h"

#include "look.h"
#include "window_screen.h"

#include <QPainter>

#include <algorithm>

namespace korva::host {
namespace {

/// The words before a field. Where the letter of the accelerator reaches below the line, like the j of "Reject", the
/// usual underline runs through it and cannot be seen: it is drawn beneath the letter instead.
class Prompt : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QString plain;
        qsizetype marked = -1;
        const QString words = text();
        for (qsizetype at = 0; at < words.size(); ++at) {
            if (words[at] == '&' && at + 1 < words.size() && words[++at] != '&' && marked < 0)
                marked = plain.size();
            plain += words[at];
        }
        const QFontMetrics metrics = fontMetrics();
        const int reach = marked < 0 ? 0 : metrics.boundingRect(plain[marked]).bottom();
        if (reach <= metrics.underlinePos())
            return QLabel::paintEvent(event);

        QPainter painter(this);
        const QRect room = contentsRect();
        const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
        painter.setPen(ink);
        painter.drawText(room, static_cast<int>(alignment()), plain);
        const int baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
        painter.fillRect(room.left() + metrics.horizontalAdvance(plain.left(marked)), baseline + reach + 1,
                         metrics.horizontalAdvance(plain[marked]), std::max(1, metrics.lineWidth()), ink);
    }
};

} // namespace

ControlWidget::ControlWidget(QWidget& widget, WindowScreen& window, int index)
    : window_(window), index_(index), widget_(widget), prompt_(new Prompt(&window)) {
    widget.setParent(&window);
    widget.setObjectName(QString::fromStdString(view().name));
    // The window places the focus; Qt must not, on a click or when it hides a control.
    widget.setFocusPolicy(Qt::NoFocus);
    prompt_->setTextFormat(Qt::PlainText);
    prompt_->setBuddy(&widget);
    prompt_->setFixedHeight(lineHeight(prompt_->fontMetrics()));
}

const ControlView& ControlWidget::view() const {
    return window_.view().controls[index_];
}

void ControlWidget::display() {
    const ControlView& control = view();
    prompt_->setText(QString::fromStdString(control.prompt));
    prompt_->setEnabled(control.enabled);
    // A container leaves it to its children, or a prompt lent by one of them would be greyed with it.
    if (control.children.empty()) {
        widget_.setEnabled(control.enabled);
        setBold(widget_, control.bold);
    }
    if (!control.tip.empty() || control.kind != Kind::Output)
        widget_.setToolTip(QString::fromStdString(control.tip));
    refresh();
}

void ControlWidget::send(Input::Action action, int number) {
    window_.send({.action = action, .control = index_, .number = number});
}

void ControlWidget::sendInTurn(Input::Action action, int number, int amount) {
    window_.sendInTurn({.action = action, .control = index_, .number = number, .amount = amount});
}

} // namespace korva::host
