/*
 * Keeps one process-wide list of the started libraries: each INIT passes its name and the host's
 * two objects to start, and each KILL passes the name to stop. The list has no lock of its own.
 */
#include "libraries.h"

#include <algorithm>

namespace korva {
namespace {

std::vector<RunningLibrary> running;

void start(RunningLibrary library) {
    // No count is kept: a second INIT leaves the first entry and its pointers alone, and one KILL
    // then removes it.
    if (std::ranges::find(running, library.name, &RunningLibrary::name) == running.end())
        running.push_back(std::move(library));
}

void stop(std::string_view name) {
    std::erase_if(running, [&](const RunningLibrary& library) { return library.name == name; });
}

} // namespace

std::string AppNameDesc;

const std::vector<RunningLibrary>& runningLibraries() {
    return running;
}

void BELDU_INIT(ErrorClass* errors, INIClass* ini) {
    start({"BELDU", errors, ini});
}

void VARDOLINEK_INIT(ErrorClass* errors, INIClass* ini) {
    start({"VARDOLINEK", errors, ini});
}

void TASPO_INIT(ErrorClass* errors, INIClass* ini) {
    start({"TASPO", errors, ini});
}

void GRENDO_INIT(ErrorClass* errors, INIClass* ini) {
    start({"GRENDO", errors, ini});
}

void BELDU_KILL() {
    stop("BELDU");
}

void VARDOLINEK_KILL() {
    stop("VARDOLINEK");
}

void TASPO_KILL() {
    stop("TASPO");
}

void GRENDO_KILL() {
    stop("GRENDO");
}

} // namespace korva
