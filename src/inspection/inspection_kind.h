#pragma once

namespace korva {

/// The name under which a plant sets up the extra fields of inspections.
inline constexpr const char* kInspectionKind = "Inspection Receive FG/Product";

} // namespace korva
