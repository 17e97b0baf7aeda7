#pragma once

#include "platform/thread/services.h"

#include <string>
#include <vector>

// Starting and stopping the sibling libraries. The host does that from one thread, while no window is open.
namespace korva {

/// Names the application to the access-rights kit.
extern std::string AppNameDesc;

/// A library between its INIT and its KILL, with the objects that it was handed; null where the host gave none.
struct RunningLibrary {
    std::string name;
    ErrorClass* errors;
    INIClass* ini;

    friend bool operator==(const RunningLibrary&, const RunningLibrary&) = default;
};

/// In the order in which they were started.
const std::vector<RunningLibrary>& runningLibraries();

// Several modules of one host share these libraries, so only the first INIT of each counts.
void BELDU_INIT(ErrorClass* errors, INIClass* ini);
void VARDOLINEK_INIT(ErrorClass* errors, INIClass* ini);
void TASPO_INIT(ErrorClass* errors, INIClass* ini);
void GRENDO_INIT(ErrorClass* errors, INIClass* ini);

void BELDU_KILL();
void VARDOLINEK_KILL();
void TASPO_KILL();
void GRENDO_KILL();

} // namespace korva
