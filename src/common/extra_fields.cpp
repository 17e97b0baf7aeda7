/*
 * Builds the extra fields tab, shown only while some field has a caption, and ties field groups 1
 * to 6 to their numbered rights.
 */
#include "extra_fields.h"

namespace korva {

Control& extraFieldsTab(Window& window, ExtraFields& fields) {
    return window.page("E&xtra Fields", fields).named("TAB:EXTRAFIELDS").shownWhen([&fields] {
        return fields.anyCaptioned();
    });
}

void showByRights(ExtraFields& fields, const RightsMask& rights, const std::string& stem) {
    for (int number = 1; number <= 6; ++number)
        fields.group(number).shownWhen(rights.granted(stem + std::to_string(number)));
}

} // namespace korva
