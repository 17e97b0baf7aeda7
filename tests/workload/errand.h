#pragma once

#include "desk.h"
#include "hands.h"
#include "operation.h"

#include <random>

namespace korva::test {

/// The work moves on to a further order after so many operations, and the earlier ones are wound up.
constexpr int kOperationsPerOrder = 120;

/// Each verb with each kind of document that it applies to.
std::vector<std::pair<std::string, std::string>> everyErrand();

/// Picks an operation by the dice and the state of the plant, and does it through the windows. `plant` is only looked
/// at, as is the stranger's connection. Throws Hands::Stopped when it cannot be finished, and leaves the windows open
/// either way.
void runErrand(Operation& operation, std::mt19937& dice, Desk& desk);

/// The documents that the operation `killed` has left with their provisional numbers: Kind, Sys, TrNo.
Sql leftUnfinished(int killed);

/// Has the user finish what the operation `killed` left undone when its program was killed. False if it left nothing.
bool carryOn(Operation& operation, std::mt19937& dice, Desk& desk, int killed);

} // namespace korva::test
