/*
 * Finds the reports folder and reads one file from it by name. A missing folder, a missing file
 * and a name that leads outside all give the same empty answer.
 */
#include "report_template.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korva {
namespace {

namespace fs = std::filesystem;

fs::path reportsFolder() {
    const char* chosen = std::getenv("KORVA_REPORTS");
    if (chosen != nullptr && *chosen != '\0')
        return chosen;
    Dl_info thisLibrary{};
    // Asks which binary holds this very function, so the working directory plays no part:
    // /opt/k/lib/x.so gives /opt/k/lib/../reports.
    dladdr(reinterpret_cast<void*>(&reportsFolder), &thisLibrary);
    return fs::path(thisLibrary.dli_fname).parent_path() / ".." / "reports";
}

} // namespace

std::optional<std::string> readReportFile(const std::string& name) {
    try {
        // The name comes from the database, so it is followed through every ".." and link before it is trusted.
        const fs::path folder = fs::canonical(reportsFolder());
        const fs::path path = fs::canonical(folder / name);
        // Whole path components are compared: under /a/reports, the path /a/reports2/x differs at
        // the second one and is refused.
        if (std::ranges::mismatch(folder, path).in1 != folder.end() || !fs::is_regular_file(path))
            return std::nullopt;
        std::ifstream file(path);
        if (!file)
            return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

} // namespace korva
