#pragma once

#include "platform/thread/context.h"

#include <optional>

// What the progress of a production order allows a receipt line to say. Each "why" gives the refusal, if there is one.
namespace korva {

std::optional<record::MF_OrderDtl> operationOf(Context& ctx, const std::string& orderNo, int operNo);

/// A machine step with what feeds it. "Previous" goes by number, whatever the routing chains together.
struct StepProgress {
    std::optional<record::MF_OrderDtlMch> step;
    std::optional<record::MF_OrderDtlMch> previousStep;
    std::optional<record::MF_OrderDtl> previousOperation;

    /// A step that is not planned has nothing left to make.
    Decimal remaining() const { return step ? step->Qty_ordered - step->Qty_completed : 0; }
};

StepProgress progressOf(Context& ctx, int operationKey, int seq);

/// Goods come only from a last operation...
std::optional<Message> whyNotLastOperation(Context& ctx, const std::string& orderNo, int operNo);
/// ...and only once something has reached it.
std::optional<Message> whyNotReached(Context& ctx, const std::string& orderNo, int operNo);
std::optional<Message> whyNotFromStep(const StepProgress& progress, int seq);

/// What the step still has to make, or less where it has not been handed that much.
Decimal proposedQuantity(const StepProgress& progress);
/// `alreadyReceived` is what the line held when it was opened, which the step's own progress includes.
std::optional<Message> whyOverload(const StepProgress& progress, Decimal quantity, Decimal alreadyReceived,
                                   bool allowOverQty);

/// The location of the work centre at which the order's routing has the operation done.
std::optional<std::string> routedLocation(Context& ctx, const record::MF_OrderHdr& order,
                                          const record::MF_OrderDtl& operation);

} // namespace korva
