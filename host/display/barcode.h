#pragma once

#include <QImage>
#include <QString>

namespace korva::host {

/// A Code 128 symbol that carries `text`, with its quiet zones, `height` units tall and at most `widest` wide. Each
/// pixel of the image is one module, and its device pixel ratio makes a module one unit wide where there is room,
/// which a scanner reads from a few centimetres. A null image when the text cannot be encoded.
QImage code128(const QString& text, double height, double widest);

} // namespace korva::host
