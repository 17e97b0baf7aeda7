#pragma once

namespace korva {

/// The name under which a plant sets up the extra fields of receipts.
inline constexpr const char* kReceiptKind = "Receive FG/Product";

} // namespace korva
