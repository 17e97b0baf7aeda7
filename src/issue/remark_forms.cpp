/*
 * Opens the remark form for a whole document or for one of its lines; both variants share one rule
 * for when it is read-only.
 */
#include "common/period.h"
#include "common/remarks.h"
#include "korva/issue.h"

namespace korva {
namespace {

// An inventory remark is frozen once its issue is approved or void, or its period is not open. For
// another App the answer is false, whatever INT4 holds.
bool issueIsSettled(Context& ctx) {
    return ctx.GLO.App == RemarkApp::Inventory &&
           (ctx.INT4.Approved == 1 || ctx.INT4.Void_ == 1 || !currentPeriod(ctx).open());
}

} // namespace

void FMFADDITIONALREMARK() {
    runWindow<RemarkForm>(RemarkForm::Variant{.name = "FMFAdditionalRemark",
                                              .ofLine = false,
                                              .numberPrompt = "Numeric Remarks:",
                                              .readOnly = issueIsSettled});
}

void FMFADDITIONALREMARKDTL() {
    runWindow<RemarkForm>(RemarkForm::Variant{.name = "FMFAdditionalRemarkDtl",
                                              .ofLine = true,
                                              .numberPrompt = "Numeric Remarks :",
                                              .readOnly = issueIsSettled});
}

} // namespace korva
