/*
 * Puts a message on screen with an optional icon and either one OK button or Yes and No, and turns
 * the user's reaction into a true or false answer to the chain. Clicks arrive through `inTurn`,
 * keys directly through `takeKey`. The default button doubles as the state: `pointAt` moves it,
 * and Enter reads it back.
 */
#include "message_screen.h"

#include "chain.h"
#include "icons.h"
#include "look.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace korva::host {
namespace {

QLabel* textOf(const Message& message) {
    constexpr int kNarrowest = 220;
    constexpr int kWidest = 520;
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(message.text).replace('|', '\n').trimmed());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::NoFocus);
    // Measured before wrapping is decided: a text of 300 pixels gets 306 and keeps its lines, one
    // of 700 is wrapped at 520.
    const int unwrapped = label->sizeHint().width() + kGap;
    label->setWordWrap(unwrapped > kWidest);
    label->setFixedWidth(std::clamp(unwrapped, kNarrowest, kWidest));
    return label;
}

} // namespace

MessageScreen::MessageScreen(Chain& chain, const Message& message, Buttons buttons) : Screen(chain) {
    setWindowTitle(message.caption.empty() ? "KORVA" : QString::fromStdString(message.caption));

    auto* body = new QHBoxLayout;
    if (message.icon != MessageIcon::None) {
        auto* icon = new QLabel;
        icon->setPixmap(iconOf(message.icon).pixmap(36));
        body->addWidget(icon, 0, Qt::AlignTop);
    }
    body->addWidget(textOf(message), 1);

    auto* row = new QHBoxLayout;
    row->setSpacing(kGap);
    row->addStretch();
    if (buttons == Buttons::YesNo)
        row->addWidget(yes_ = addButton("&Yes", true));
    // `yes_` must be settled by now, since it decides the caption here.
    row->addWidget(other_ = addButton(yes_ != nullptr ? "&No" : "OK", false));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2 * kMargin, 2 * kMargin, 2 * kMargin, kMargin + kGap);
    layout->setSpacing(kMargin + kGap);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(body);
    layout->addLayout(row);
    // A question starts on No, so Enter pressed by reflex does not agree to anything.
    pointAt(other_);
}

QPushButton* MessageScreen::addButton(const QString& caption, bool outcome) {
    auto* button = new QPushButton(caption);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [=, this] { inTurn([=, this] { chain().answer(outcome); }); });
    return button;
}

void MessageScreen::pointAt(QPushButton* button) {
    other_->setDefault(button == other_);
    if (yes_ != nullptr)
        yes_->setDefault(button == yes_);
    button->setFocus();
}

void MessageScreen::takeKey(const Key& key) {
    const bool question = yes_ != nullptr;
    // With only an OK button, `other_` stays the default, so Enter answers false, the same as
    // Escape.
    if (key.enter() || key.code == Qt::Key_Space)
        chain().answer(!other_->isDefault());
    else if (key.code == Qt::Key_Escape || (question && key.code == Qt::Key_N))
        dismiss();
    else if (question && key.code == Qt::Key_Y)
        chain().answer(true);
    else if (question && (key.code == Qt::Key_Tab || key.code == Qt::Key_Backtab || key.arrow() != 0))
        pointAt(other_->isDefault() ? yes_ : other_);
}

void MessageScreen::dismiss() {
    chain().answer(false);
}

} // namespace korva::host
