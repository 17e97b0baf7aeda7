#pragma once

#include "platform/ui/update_form.h"
#include "rights_mask.h"

// Additional remarks: any number of texts, each with a number beside it, on a document or on one of its lines.
namespace korva {

/// App of a remark: whose documents its key refers to.
namespace RemarkApp {
inline constexpr const char* Inventory = "IN";
inline constexpr const char* MachineUsage = "MA";
} // namespace RemarkApp

/// The key of the document or line in hand, as fields of its record buffer.
struct RemarkOwner {
    const char* app;
    const std::string& site;
    const int& sys;
    /// None for the remarks on a document as a whole.
    const int* line = nullptr;
};

// A tab that lists the remarks; `form` opens a RemarkForm. Its buttons take the rights "Insert Remarks",
// "Change Remarks" and "Delete Remarks".

/// The tab "Remarks" of a header form, shown with the right of that name.
Control& documentRemarksTab(Window& window, const RightsMask& rights, RemarkOwner document, Control::Handler form);
/// The tab "Additional Remarks" of a line form, shown with the right of that name.
Control& lineRemarksTab(Window& window, const RightsMask& rights, RemarkOwner line, std::string numberTitle,
                        Control::Handler form);

/// Adds, changes, deletes or shows one remark under GLO.App: of the document in INT4, or of the line that GLO.SiteID,
/// Sys and LineNo name.
///
///     runWindow<RemarkForm>(RemarkForm::Variant{.name = "FMFAdditionalRemarkDtl2", ...});
class RemarkForm : public UpdateForm {
public:
    struct Variant {
        const char* name;
        bool ofLine;
        const char* numberPrompt;
        /// Whether the remark may only be read.
        std::function<bool(Context&)> readOnly;
    };

    RemarkForm(Context& ctx, Variant variant);

private:
    bool Init() override;
    void PrimeFields() override;
    bool StoresWhenPrimed() const override { return false; }
    bool MayDelete() override;

    Variant variant_;
    bool readOnly_ = false;
};

} // namespace korva
