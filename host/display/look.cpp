/*
 * Gives the application a light, flat look on top of Qt's Fusion style. applyLook() installs the
 * style, the palettes, the font and the window icon for all widgets. The style draws its frames
 * and buttons through drawBox(), with drawEdge() in between where focus must show, and hands what
 * it does not treat itself to Fusion. The other functions work out sizes from font and screen, or
 * change the font or text colour of a single widget.
 */
#include "look.h"

#include "icons.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>

namespace korva::host {
namespace {

using namespace colour;

void drawBox(QPainter& painter, const QRect& rect, const QBrush& fill, const QColor& edge, qreal edgeWidth = 1) {
    // A pen paints half its width to either side of the path. Moving the path in by that half
    // keeps the whole edge inside the rectangle, so a focus edge of 2 is not cut off.
    const qreal inset = edgeWidth / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, edgeWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), 3, 3);
    painter.restore();
}

/// Fusion, flatter, and with a focus that can be seen from a step away.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
        case PE_PanelButtonCommand:
            return drawButton(*option, *painter);
        case PE_FrameLineEdit:
            return drawEdge(*option, *painter, Qt::NoBrush, kLine);
        case PE_Frame:
            // Other widgets ask for this frame as well, and they keep the one Fusion gives them.
            if (qobject_cast<const QPlainTextEdit*>(widget) != nullptr)
                return drawEdge(*option, *painter, Qt::NoBrush, kLine);
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        case PE_FrameGroupBox:
            return drawBox(*painter, option->rect, Qt::NoBrush, kLine);
        case PE_FrameFocusRect:
            // A button already shows its focus in the edge that drawButton() paints, and a second
            // frame would lie over it.
            if (qobject_cast<const QPushButton*>(widget) == nullptr)
                drawBox(*painter, option->rect, Qt::NoBrush, kAccent);
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Fusion marks no entry of a menu that is off, though the keyboard stands on it: a pale mark shows where.
        if (element == CE_MenuItem && option->state.testFlag(State_Selected) && !option->state.testFlag(State_Enabled))
            painter->fillRect(option->rect, kAccentPale);
        // Only the shape of a tab is replaced. Its label is a separate element and still comes
        // from Fusion.
        if (element != CE_TabBarTabShape)
            return QProxyStyle::drawControl(element, option, painter, widget);
        const QRect& tab = option->rect;
        if (option->state.testFlag(State_Selected)) {
            painter->fillRect(tab, kAccentPale);
            // Moving the top down by the height less 2 leaves a strip two pixels high along the
            // bottom: in a tab of 30 rows, rows 28 and 29.
            painter->fillRect(tab.adjusted(0, tab.height() - 2, 0, 0), kAccent);
        } else if (option->state.testFlag(State_MouseOver)) {
            painter->fillRect(tab, kReadOnly);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        // The added width leaves kPadding on both sides of an item's text, and the added height
        // keeps the rows apart.
        return type == CT_ItemViewItem ? size + QSize(2 * kPadding, kGap) : size;
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        // A group's title stands inside its frame, in line with what the group holds.
        return control == CC_GroupBox && part == SC_GroupBoxLabel ? rect.translated(kMargin, 3) : rect;
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        switch (hint) {
        // The keyboard reaches a menu's entry that is off, so that the menu can say why it is.
        case SH_Menu_AllowActiveAndDisabled:
            return 1;
        // Zero turns these off: no etched shadow under disabled text, a combo box that opens a
        // plain list instead of a menu over itself, and no icons on dialog buttons.
        case SH_EtchDisabledText:
        case SH_ComboBox_Popup:
        case SH_DialogButtonBox_ButtonsHaveIcons:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, data);
        }
    }

private:
    static void drawEdge(const QStyleOption& option, QPainter& painter, const QBrush& fill, const QColor& edge) {
        const bool focused = option.state.testFlag(State_HasFocus);
        // Focus overrules the edge colour that the caller chose and doubles the width, so it shows
        // on a default button too.
        drawBox(painter, option.rect, fill, focused ? kAccent : edge, focused ? 2 : 1);
    }

    static void drawButton(const QStyleOption& option, QPainter& painter) {
        // Leaving here keeps a disabled button free of any mark for focus, mouse or default.
        if (!option.state.testFlag(State_Enabled))
            return drawBox(painter, option.rect, kWindow, kLine.lighter(108));
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
        const bool isDefault = button != nullptr && button->features.testFlag(QStyleOptionButton::DefaultButton);
        QColor fill = isDefault ? kAccentPale : kPaper;
        // A button pressed with the mouse is usually under it as well, so the pressed state is
        // asked first.
        if (option.state.testFlag(State_Sunken))
            fill = kAccentPale.darker(110);
        else if (option.state.testFlag(State_MouseOver))
            fill = kAccentPale.lighter(104);
        drawEdge(option, painter, fill, isDefault ? kAccent : kLine.darker(108));
    }
};

QPalette lightPalette() {
    QPalette palette(kWindow, kWindow);
    // Setting a role without a group sets it for all groups, so the disabled colour must follow
    // the general one. The same order holds for Base further down.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, kInk);
        palette.setColor(QPalette::Disabled, role, kFaintInk);
    }
    // These two replace what the loop gave to disabled text: darker in fields, lighter on buttons.
    // WindowText keeps the plain faint ink.
    palette.setColor(QPalette::Disabled, QPalette::Text, kFaintInk.darker(135));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, kFaintInk.lighter(120));
    palette.setColor(QPalette::Base, kPaper);
    palette.setColor(QPalette::Disabled, QPalette::Base, kReadOnly);
    palette.setColor(QPalette::AlternateBase, kWindow.lighter(101));
    palette.setColor(QPalette::Highlight, kAccent);
    palette.setColor(QPalette::HighlightedText, kPaper);
    palette.setColor(QPalette::PlaceholderText, kFaintInk);
    return palette;
}

} // namespace

// Qt takes ownership of the style. The general palette must come before the one for menus, because
// setting a palette for all widgets overrides those set for a class.
void applyLook() {
    QApplication::setStyle(new Style);
    QApplication::setPalette(lightPalette());
    // A field that is only read keeps a dark text, to be read; a menu's entry that is off must look it.
    QPalette menu = lightPalette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        menu.setColor(QPalette::Disabled, role, kFaintInk.lighter(150));
    QApplication::setPalette(menu, "QMenu");
    QApplication::setFont(QFont("Liberation Sans", 10));
    QApplication::setWindowIcon(programIcon());
}

// With a font 16 pixels high this gives 25. A list heading without group titles is this high.
int lineHeight(const QFontMetrics& metrics) {
    return metrics.height() + 9;
}

// Each character gets the width of a digit, and each of the first six a third of a digit more. If
// ten digits take 80 pixels, 4 characters get 32 + 10, before the padding and 4 spare pixels.
// Multiplying before dividing keeps the fractions of a digit's width.
int roomFor(const QFontMetrics& metrics, int characters) {
    // Codes are short and in capitals; a longer text has narrow letters to make up for its wide ones.
    constexpr int kCodeLength = 6;
    characters = std::min(characters, kWidestField);
    const int tenDigits = metrics.horizontalAdvance("0000000000");
    return characters * tenDigits / 10 + std::min(characters, kCodeLength) * tenDigits / 30 + 2 * kPadding + 4;
}

// The screen is capped first and the window's frame taken off after. An available area of 1920 by
// 1040 gives 1350 by 720, and one of 1280 by 700 gives 1264 by 652. It needs a running application
// with a screen.
QSize largestWindow() {
    constexpr QSize kSmallestScreen(1366, 768);
    constexpr QSize kDecorations(16, 48);
    return QGuiApplication::primaryScreen()->availableSize().boundedTo(kSmallestScreen) - kDecorations;
}

void setBold(QWidget& widget, bool bold) {
    QFont font = widget.font();
    // Setting a font can set off a new layout, so a widget that already has the right weight is
    // left alone.
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    widget.setFont(font);
}

void setColour(QWidget& widget, const QColor& text) {
    QPalette palette = widget.palette();
    // This sets the colour for all groups, so the text keeps it when the widget is disabled. The
    // other roles stay as the widget had them.
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
}

} // namespace korva::host
