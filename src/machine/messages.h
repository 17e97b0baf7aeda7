#pragma once

#include "platform/thread/display.h"

namespace korva::machine {

/// How the line form points out what is missing or wrong in an entry.
inline Message reminder(std::string text) {
    return {std::move(text), "Warning!", MessageIcon::Information};
}

} // namespace korva::machine
