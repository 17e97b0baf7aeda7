#pragma once

#include "platform/thread/context.h"

namespace korva::machine {

/// Which work the machine of the document in MCH may report. The lookups list by these conditions, and the line form
/// checks what was typed by the same ones.
struct SuitableWork {
    /// Over MFOH2: the open orders of the user's ranges. Only an activity may be booked on a service order.
    Sql orders(Context& ctx, int lineType) const;
    /// Over MFOD3: the operations of the order in MCD, which has this key.
    Sql operations(Context& ctx, const std::string& orderSite, int orderSys) const;
    /// Over MFOD2: the machine steps of the operation in MCD.
    Sql steps(Context& ctx, const std::string& orderSite, int orderSys) const;

    /// Unless this is set, work planned on another machine of the work centre suits as well.
    int byMachineOnly = 0;
    /// The machine's work centre.
    std::string workCenter;
    /// When set, only what an approved plan names for the document's date, machine and shift suits.
    int useSchedule = 0;

private:
    Sql suitsMachine(Context& ctx, const char* operation) const;
    Sql inWorkCenter(const char* operation) const;
    Sql scheduled(Context& ctx, const Sql& planLine) const;
};

} // namespace korva::machine
