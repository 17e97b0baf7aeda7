/*
 * Turns a rights key and its list of names into questions that a window and its controls can ask.
 * The constructor splits the list at the bars, and the place of a name is the number of its bit in
 * the mask that ds_Allowed returns. has reads that mask anew for each question, and granted and
 * unrestricted wrap it as conditions. The rights are refreshed on admission and when the window is
 * activated.
 */
#include "rights_mask.h"

#include <algorithm>
#include <map>

namespace korva {
namespace {

constexpr size_t kSlots = 32;

/// The window that a key guards, in the words a supervisor knows it by: a form's caption says only what is being done
/// to the record, and the key is a name of the program's own.
std::string windowOf(std::string_view key) {
    static const std::map<std::string_view, std::string_view> windows = {
        {rights::TMaterialIssue.key, "the material-issue browse"},
        {rights::FMaterialIssue.key, "the material-issue header form"},
        {rights::FMaterialIssueDtl.key, "the material-issue line form"},
        {rights::TProductReceipt.key, "the receipt browse"},
        {rights::FProductReceipt.key, "the receipt header form"},
        {rights::FProductReceiptDtl.key, "the receipt line form"},
        {rights::TInspectionReceive.key, "the inspection browse"},
        {rights::FInspectionReceive.key, "the inspection header form"},
        {rights::FInspectionReceiveDtl.key, "the inspection line form"},
        {rights::TMachineUsed.key, "the machine-usage browse"},
        {rights::FMachineUsed.key, "the machine-usage header form"},
        {rights::FMachineUsedDtl.key, "the machine-usage line form"},
        {rights::TPrintLabel.key, "the roll-label browse"},
        {rights::TPrintLabel2.key, "the roll-label browse of a usage line"},
        {rights::FPrintLabel.key, "the roll-label form"},
        {rights::THoursAccounting.key, "the hours-accounting browse"},
        {rights::fHoursAccounting.key, "the hours-accounting header form"},
        {rights::FHoursAccountingDtl.key, "the hours-accounting line form"},
        {rights::PClosePO.key, "the closing of production orders"},
        {rights::PReopenPO.key, "the reopening of production orders"},
        {rights::VarianceAllocation.key, "the variance allocation browse"},
        {rights::TINApproval.key, "the approval workbench"},
    };
    // A key without an entry is shown as it stands, so a new window works before it is given words
    // here.
    const auto window = windows.find(key);
    return std::string(window != windows.end() ? window->second : key);
}

} // namespace

// The handlers and conditions keep a pointer to this mask, so it must stay at its address for as
// long as the window may call them.
RightsMask::RightsMask(WindowManager& window, RightsKey rights)
    : ctx_(window.ctx), key_(rights.key), names_(split(rights.list, "|")) {
    window.admitWhen([this] {
        ds_Refresh(ctx_);
        if (!has("Access"))
            ds_SecwinMessage(ctx_, "AccessRestricted");
        return has("Access");
    });
    window.on(Input::Action::Activated, [this] { ds_Refresh(ctx_); });
    // The editor gets a list padded to 32 slots: three names contain two bars, and 32 - 3 = 29
    // more make 31 bars, hence 32 slots. The subtraction is unsigned, so a list must not exceed 32
    // names.
    window.on(Input::Action::RightsEditor,
              [this, slots = std::string(rights.list).append(kSlots - names_.size(), '|')] {
                  ds_SetAccess(ctx_, key_, slots, windowOf(key_));
              });
}

bool RightsMask::has(std::string_view right) const {
    // With the list "Access|Insert|Change", a mask of 5 (binary 101) grants Access and Change but
    // not Insert, which is bit 1. Reordering a list therefore changes what the bits already
    // granted mean.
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

// Checks the name while the control is being built. Without the throw, a misspelt right would hide
// its control for good, or leave a restriction without effect.
std::string RightsMask::listed(std::string_view right) const {
    if (!lists(right))
        throw std::logic_error(key_ + " has no right " + std::string(right));
    return std::string(right);
}

} // namespace korva
