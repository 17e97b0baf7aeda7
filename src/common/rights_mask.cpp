#include "rights_mask.h"

#include <algorithm>

namespace korva {
namespace {

constexpr size_t kSlots = 32;

} // namespace

RightsMask::RightsMask(WindowManager& window, RightsKey rights)
    : ctx_(window.ctx), key_(rights.key), names_(split(rights.list, "|")) {
    window.admitWhen([this] {
        ds_Refresh(ctx_);
        if (!has("Access"))
            ds_SecwinMessage(ctx_, "AccessRestricted");
        return has("Access");
    });
    window.on(Input::Action::Activated, [this] { ds_Refresh(ctx_); });
    window.on(Input::Action::RightsEditor,
              [this, slots = std::string(rights.list).append(kSlots - names_.size(), '|')] {
                  ds_SetAccess(ctx_, key_, slots);
              });
}

bool RightsMask::has(std::string_view right) const {
    const auto name = std::ranges::find(names_, right);
    return name != names_.end() && (ds_Allowed(ctx_, key_) >> (name - names_.begin()) & 1) != 0;
}

Control::Condition RightsMask::granted(std::string_view right) const {
    return [this, name = listed(right)] { return has(name); };
}

Control::Condition RightsMask::unrestricted(std::string_view right) const {
    return [this, name = listed(right)] { return !restricted(name); };
}

bool RightsMask::lists(std::string_view right) const {
    return std::ranges::find(names_, right) != names_.end();
}

std::string RightsMask::listed(std::string_view right) const {
    if (!lists(right))
        throw std::logic_error(key_ + " has no right " + std::string(right));
    return std::string(right);
}

} // namespace korva
