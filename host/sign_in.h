#pragma once

#include "platform/thread/display.h"
#include "platform/thread/globals.h"

namespace korva::host {

/// A user who has signed in.
struct SignedIn {
    HostGlobals globals;

    // As they are shown.
    std::string name;
    std::string site;
    std::string entity;
    std::string period;
};

/// Asks who the user is and where they work; nothing when they give up. A `login` that needs no password is not asked.
std::optional<SignedIn> signIn(Display& display, const std::string& conninfo, const std::string& login);

} // namespace korva::host
