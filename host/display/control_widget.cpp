#include "control_widget.h"

#include "look.h"
#include "window_screen.h"

namespace korva::host {

ControlWidget::ControlWidget(QWidget& widget, WindowScreen& window, int index)
    : window_(window), index_(index), widget_(widget), prompt_(new QLabel(&window)) {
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
