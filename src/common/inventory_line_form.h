#pragma once

#include "extra_fields.h"
#include "platform/ui/file_drop.h"
#include "platform/ui/update_form.h"
#include "rights_mask.h"

namespace korva {

/// What the line forms of issues, receipts and inspections share. The line is in INT2 and its header in INT4.
///
/// A new line is primed from the header, and whoever saves or deletes a line leaves their login on it. A line of an
/// approved or void document, or one opened in a closed period, can only be read.
class InventoryLineForm : public UpdateForm {
protected:
    struct Variant {
        const char* name;
        const char* caption;
        /// Has at least "Access", "Extra Field" and "Extra Fields Btn".
        RightsKey rights;
        /// The kind of document, as the extra fields know it.
        const char* kind;
        BlockedCodes blockedCodes = BlockedCodes::Taken;
        /// Whether the lots of a line that can only be read can still be opened, to be looked at.
        bool opensFrozenLots = false;
    };

    InventoryLineForm(Context& ctx, const Variant& variant);

    bool Init() override;
    void PrimeFields() override;
    void DeleteAction() override;
    bool TakeCompleted() override;
    bool HasUnsavedEntries() const override { return edited() && !readOnly_; }
    bool fieldsReadOnly() const override { return UpdateForm::fieldsReadOnly() || readOnly_; }

    bool readOnly() const { return readOnly_; }
    /// Whether somebody has approved the document by now. If so, says `refusal`, and the line can only be read.
    bool refusedAsApproved(const Message& refusal);
    /// Something has been stored that Cancel could not take back: only OK now closes a saved line.
    void forbidCancel() { pastCancelling_ = !inserting(); }

    /// The tab "Volume". `changed` runs when a dimension has been entered.
    Control& volumeTab(const Control::Handler& changed);
    /// The list of the line's lots with its buttons. They store the line, open `lotForm`, read the line back with the
    /// total that the lots give it, and run `afterwards`.
    Control& lotGroup(Control::Handler lotForm, Control::Handler afterwards);
    /// The drop list of the line's unit. Call ResetQueue when the unit set has changed.
    FileDropClass& unitDrop(const std::string& unitSet);
    /// "Edit Extra Fields", OK and Cancel.
    Control& buttonRow();

    RightsMask rights;
    ExtraFields& extraFields;
    Control& extraFieldsPage;
    /// Shown on an approved document that is not void.
    Control& editExtraFields;
    /// On the tab "Volume", hidden: it plays no part in the volume.
    Control& diameter = entry(INT2.Diameter, "n14.2").prompt("Diameter:").hide();

private:
    Response updateLot(Request lotRequest, const Control::Handler& lotForm, const Control::Handler& afterwards);

    const bool opensFrozenLots_;
    bool readOnly_ = false;
    bool pastCancelling_ = false;
};

/// The condition that picks a line's rows in any table that hangs on it.
inline Sql lineKey(const record::INTransDtl& line) {
    return Sql("SiteID = ? and Sys = ? and LineNo = ?", line.SiteID, line.Sys, line.LineNo);
}

/// Whether stock of the item at the location is kept by lot.
inline bool keptByLot(const record::INItem& item, const record::INLOCATION& location) {
    return (item.LotType == 1 || item.LotType == 2) && location.LotControlled == 1;
}

} // namespace korva
