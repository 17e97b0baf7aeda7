/*
 * Turns icon values into Qt icons that widgets and windows can draw.
 */
#pragma once

#include "platform/thread/display.h"

#include <QIcon>

namespace korva::host {

QIcon iconOf(Icon icon);
QIcon iconOf(MessageIcon icon);
QIcon programIcon();

} // namespace korva::host
