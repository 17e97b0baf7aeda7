#pragma once

#include "zubsql1.h"

namespace korva {

/// A window in which the user picks one row. The chosen row is left in the record buffers and the response is
/// "completed"; after Exit the buffers are as they were.
struct Lookup {
    std::string name;
    std::string caption;
    Query rows;
    std::vector<ListColumn> columns;
    /// The field in which the caller has left its present code. The lookup opens on that row.
    Binding key;
    /// Fields of joined tables that the caller needs although they are not shown.
    std::vector<Binding> carried;
    /// When there are any, the lookup has a "Sort By:" list.
    std::vector<SortChoice> sortChoices;
    /// The widths and order that the user gives the columns are kept for the next time.
    bool keepsLayout = false;
    /// Whether Insert, Change and Delete stand under the list. They never work.
    bool showsUpdateButtons = true;
    /// Runs with each row that is highlighted in the buffers.
    std::function<void()> onHighlight;
};

/// The whole body of a lookup procedure: runLookup([](Context& ctx) { return Lookup{...}; }).
void runLookup(const std::function<Lookup(Context&)>& describe);

} // namespace korva
