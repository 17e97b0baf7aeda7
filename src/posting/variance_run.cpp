/*
 * Runs the order variance allocation for one chosen period. The dialog keeps the choice in
 * period_, and OK passes it to a database procedure through runAndClose, which also gets the
 * progress line and the closing message.
 */
#include "korva/posting.h"
#include "platform/ui/file_drop.h"
#include "platform/ui/window_manager.h"
#include "progress_line.h"

namespace korva {
namespace {

class VarianceRunDialog : public WindowManager {
public:
    explicit VarianceRunDialog(Context& ctx)
        : WindowManager(ctx, "CalcVarianceAllocation", "Calculate Order Variance Allocation") {
        auto& period = make<FileDropClass>("LOC:PERIOD", period_, [] {
            return Sql("select PeriodID, Description from DBA.QZPeriod order by PeriodID");
        });
        layout(progress_, form(period.prompt("Period:").width(36)),
               row(stretch(), okButton("OK", "&OK").onAccepted([this] { allocate(); }),
                   cancelButton("CANCEL", "&Cancel")));
    }

private:
    void allocate() {
        // The work is handed over as a callback, so period_ is read when the procedure is called,
        // not when the dialog is built.
        runAndClose(*this, progress_, "Please wait, process is running ...", [this] {
            sql.call("MF_OrderVarianceAllocation", period_);
            return Message{"Calculate Order Variance Allocation Finish", "Information", MessageIcon::Information};
        });
    }

    // The dialog opens on the current period, so pressing OK without a choice uses that one.
    int period_ = GLO.CurrentPeriod;
    ProgressLine& progress_ = make<ProgressLine>();
};

} // namespace

void CalcVarianceAllocation() {
    runWindow<VarianceRunDialog>();
}

} // namespace korva
