#pragma once

#include "platform/thread/context.h"
#include "platform/ui/extra_fields.h"

// The extra fields of inventory documents. A kind of document goes by its name: "Issue Material".
namespace korva {

/// Those of the header in INT4.
ExtraFieldSet headerExtraFields(Context& ctx, const std::string& kind);

enum class BlockedCodes { Taken, Refused };

/// Those of the line in INT2. A blocked code is only ever refused in the second to fourth text.
ExtraFieldSet lineExtraFields(Context& ctx, const std::string& kind, BlockedCodes blocked = BlockedCodes::Taken);

/// Changes the extra fields of the stored line in INT2, also where the rest of it is frozen.
void FIN_EDITEXTRAFIELDS(const std::string& kind);

} // namespace korva
