#pragma once

#include "platform/thread/context.h"

// Which items an issue line may take.
namespace korva {

/// The planned material that the line's item is at the line's operation.
std::optional<record::MF_OrderDtlMat> plannedMaterialOf(Context& ctx, const record::INTransDtl& line, int operationKey);

/// Why the line cannot have the item that it names; nothing when it can.
///
/// An item taken from the plan must be `planned` at the line's operation. Any other must be planned nowhere in the
/// order, so that no planned material is issued past its plan figures.
std::optional<Message> refusalOfItem(Context& ctx, const record::INTransHdr& header, const record::INTransDtl& line,
                                     bool fromPlan, bool planned);

} // namespace korva
