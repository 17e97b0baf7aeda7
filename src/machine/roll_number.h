#pragma once

#include "platform/thread/context.h"

// A roll's number tells its history: it starts as the number of the roll it was made from, and each process step adds
// a part of its own.
namespace korva {

/// Process of a roll label: the step in which the roll was made.
namespace Process {
inline constexpr int None = 0;
inline constexpr int Printing = 1;
inline constexpr int SwTd = 2;
inline constexpr int Coating = 3;
inline constexpr int Slitting = 4;
inline constexpr int BagMaking = 5;
} // namespace Process

/// The steps that a new label may name, and the one that it starts with.
struct ProcessChoice {
    int preset = Process::None;
    int first = Process::Printing;
    int last = Process::BagMaking;

    bool allows(int process) const { return first <= process && process <= last; }
};

/// Work centres "1" to "5" stand for the five steps. The order's first one decides.
ProcessChoice processChoiceOf(Context& ctx, const std::string& orderNo);

/// The prefix and the five parts, joined.
std::string rollNumberOf(const record::MF_LabelHdr& label);
bool rollNumberTaken(Context& ctx, const std::string& number);
/// Starts a label's number with that of its source roll. Bags are the end of the road, so their part is not passed on.
void inheritNumber(record::MF_LabelHdr& label, const record::VMF_LabelHdr& source);

/// A place on a roll that is being slit: a lane across it, lettered from A, and a cut along it.
struct SlitPosition {
    std::string row;
    int cut = 0;

    /// The slitting part of a roll number: "A12".
    std::string part() const;
};

/// The letter of the last lane into which the order's product is slit.
std::string lastLaneOf(Context& ctx, const std::string& orderNo);
/// The highest cut already taken from the label's source roll; 0 when there is none.
int lastCutOfSourceRoll(Context& ctx, const record::MF_LabelHdr& label);
/// The slitting part of the last roll that was slit on the label's machine-usage line.
std::string lastSlitPartOfLine(Context& ctx, const record::MF_LabelHdr& label);

} // namespace korva
