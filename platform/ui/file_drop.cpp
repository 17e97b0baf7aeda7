/*
 * Fills a drop list from the caller's select: load() runs it once, and a direct call to
 * ResetQueue() runs it again.
 */
#include "file_drop.h"

#include "window.h"

namespace korva {

FileDropClass::FileDropClass(Window& window, std::string name, Binding code, std::function<Sql()> rows)
    : Control(window, Kind::Drop, std::move(name), code), rows_(std::move(rows)) {}

FileDropClass& FileDropClass::DefaultFill() {
    defaultFill_ = true;
    return *this;
}

void FileDropClass::ResetQueue() {
    // Runs before the old options are cleared, so a select that throws leaves them standing.
    const Rows rows = window_.ctx.db.run(rows_());
    options_.clear();
    for (int row = 0; row < rows.size(); ++row)
        options_.push_back({rows.at(row, 1).text(), rows.at(row, 0)});
    loaded_ = true;
    if (defaultFill_ && choice() < 0 && !options_.empty())
        binding().set(options_.front().value);
}

std::string FileDropClass::Shown() const {
    return chosenLabel();
}

void FileDropClass::load() {
    if (!loaded_)
        ResetQueue();
}

} // namespace korva
