#pragma once

#include "platform/vardolinek/inventory_extra_fields.h"
#include "rights_mask.h"

// Extra fields on the forms. ExtraFields itself shows any set of them; the sets of inventory headers and lines come
// from the inventory library:
//
//     ExtraFields& extraFields = make<ExtraFields>(headerExtraFields(ctx, "Issue Material"));
//     Control& tab = extraFieldsTab(*this, extraFields);
namespace korva {

/// The tab of an inventory form that holds the fields. It is hidden in a plant that has captioned none of them.
Control& extraFieldsTab(Window& window, ExtraFields& fields);

/// Shows each of six fields only with its own right, named by `stem` and the field's number: "ExtraField1".
void showByRights(ExtraFields& fields, const RightsMask& rights, const std::string& stem);

} // namespace korva
