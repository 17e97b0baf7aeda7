#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QSize>

class QWidget;

namespace korva::host {

namespace colour {
inline constexpr QColor kAccent(0x1f, 0x62, 0xb0);
inline constexpr QColor kAccentPale(0xdc, 0xe8, 0xf7);
inline constexpr QColor kInk(0x1c, 0x24, 0x30);
inline constexpr QColor kFaintInk(0x66, 0x6f, 0x7c);
inline constexpr QColor kLine(0xc3, 0xca, 0xd4);
inline constexpr QColor kWindow(0xf3, 0xf5, 0xf8);
inline constexpr QColor kPaper(0xff, 0xff, 0xff);
inline constexpr QColor kReadOnly(0xe9, 0xec, 0xf1);
inline constexpr QColor kRequired(0xff, 0xfa, 0xe3);
inline constexpr QColor kGood(0x1f, 0x8a, 0x4c);
inline constexpr QColor kCaution(0xd9, 0x8a, 0x0b);
inline constexpr QColor kBad(0xc4, 0x3a, 0x31);
} // namespace colour

/// Between neighbouring controls, and around all of them, in pixels.
constexpr int kGap = 6;
constexpr int kMargin = 10;
/// Between a text and the edge of its field or cell.
constexpr int kPadding = 5;
/// A longer field starts at this many characters, and takes spare room for the rest.
constexpr int kWidestField = 36;

/// Gives the application its style, colours and type.
void applyLook();

/// The height of everything that is one line tall, so that entries, prompts and buttons line up.
int lineHeight(const QFontMetrics& metrics);

/// The width of a field for so many characters.
int roomFor(const QFontMetrics& metrics, int characters);

/// The most room that a window takes by itself: what the smallest screen on the shop floor has to offer.
QSize largestWindow();

void setBold(QWidget& widget, bool bold);
void setColour(QWidget& widget, const QColor& text);

} // namespace korva::host
