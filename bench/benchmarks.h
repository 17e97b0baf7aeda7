#pragma once

#include "measure.h"

// Each prints its figures. scripts/bench makes the plants that they name.
namespace korva::bench {

/// What a long way down the issue browse adds to the program's memory.
void measureMemory(Report& report);
/// The five browses, in the large plant over the small one, and what a move of their highlight asks of the server.
void measureBrowses(Report& report);
/// Every heading of the browses and of the label list, sorted both ways, paged and searched with "%", in the large
/// plant over the small.
void measureHeadings(Report& report);
/// A page of the issue browse over its own query sent through bare libpq.
void measurePageFill(Report& report);
/// What typing in the real program asks of the server.
void measureTyping(Report& report);
/// Issue lines and machine-usage lines, in the large plant over the small one.
void measureLines(Report& report);
/// The approval workbench, in the large plant and in one with a hundred times the pending documents, each over one
/// with the same pending documents as the large plant and no history.
void measureWorkbench(Report& report);
/// Approve All of the machine usage in the plant of a hundred times the pending documents, over one of ten times, also
/// while another user holds one of them and a clerk adds issue lines to their order; the longest that it holds its
/// locks, and the longest that the clerk waits for it.
void measureApproveAll(Report& report);
/// The month end of 10,000 and of 100,000 documents over that of 1,000, its posting over one bare statement and over
/// the bare writing of its journals, and the recalculation amid a million documents of history over none.
void measureMonthEnd(Report& report);

} // namespace korva::bench
