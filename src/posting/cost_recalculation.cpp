/*
 * Asks for a cut-off date and time and, if the box is ticked, for one production order, then has
 * the database recalculate actual order costs. The date is checked against the current period as
 * it is entered. OK looks for blanks and hands the run to runAndClose, which closes the dialog
 * whether the run succeeded or was refused.
 */
#include "common/period.h"
#include "korva/posting.h"
#include "platform/taspo/taspo.h"
#include "platform/ui/code_field.h"
#include "platform/ui/window_manager.h"
#include "progress_line.h"

#include <fmt/core.h>

namespace korva {
namespace {

class CostRecalculationDialog : public WindowManager {
public:
    explicit CostRecalculationDialog(Context& ctx)
        : WindowManager(ctx, "RecalculateOrderCostAct", "Calculate Order Actual Cost ") {
        // Selecting the field accepts a date that is already there, so one preset by Init goes
        // through takeDate just as a typed one does.
        date_.prompt("Cut Off Date:").required().onAccepted([this] { takeDate(); }).onSelected([this] {
            if (!cutOffDate_.empty())
                date_.accept();
        });
        Control& order =
            make<CodeField>(orderEntry_.required(), "LOOKUP:ORDERNO", MFOH2.TrNo, [] { SELECTPRODUCTIONORDER(0, ""); })
                .mustExist()
                .shownWhen([this] { return oneOrder_ != 0; })
                .keepRoom();

        layout(form(row(date_, time_.required())),
               row(check("LOC:SPECIFIC", oneOrder_, "Specific Production Order"), order), progress_,
               row(stretch(), okButton("OK", "&OK").onAccepted([this] { recalculate(); }),
                   cancelButton("CANCEL", "&Cancel")));
    }

private:
    bool Init() override {
        cutOffDate_ = currentPeriod(ctx).EndDate;
        return true;
    }

    void takeDate() {
        const Period period = currentPeriod(ctx);
        if (!period.exists || cutOffDate_.within(period.StartDate, period.EndDate))
            return;
        tell({fmt::format("Process date must be between {} and {} for this period", period.StartDate.shown(),
                          period.EndDate.shown()),
              "Warning", MessageIcon::Exclamation});
        date_.refuse();
    }

    /// OK asks only for what is blank. An order that has gone since it was typed is the database's to refuse: OK
    /// opens no lookup.
    bool filledIn() {
        // The user is sent to the first blank in this order. A field that is not usable is passed
        // over, blank or not.
        for (Control* field : {&date_, &time_, &orderEntry_}) {
            if (field->usable() && field->binding().blank()) {
                field->select();
                return false;
            }
        }
        return true;
    }

    void recalculate() {
        if (!filledIn())
            return;
        runAndClose(*this, progress_, "Please wait, process is running ...", [this] {
            // Date and time travel as one text, the time in the same "t1" form that its field
            // uses. The order number is sent even when oneOrder_ is 0.
            sql.call("MF_RecalcOrderAct", cutOffDate_.iso() + " " + Picture("t1").format(cutOffTime_), oneOrder_,
                     orderNo_);
            return Message{"Calculate Order Actual Cost Finish", "Information", MessageIcon::Information};
        });
    }

    Date cutOffDate_;
    // Together with the period's end date from Init, this presets the cut-off to the last minute
    // of the period.
    Time cutOffTime_{23, 59};
    int oneOrder_ = 0;
    std::string orderNo_;

    Control& date_ = entry("LOC:DATE", cutOffDate_, "d6-");
    Control& time_ = entry("LOC:TIME", cutOffTime_, "t1");
    Control& orderEntry_ = entry("LOC:ORDERNO", orderNo_, "s15");
    ProgressLine& progress_ = make<ProgressLine>();
};

} // namespace

void RecalculateOrderCostAct() {
    runWindow<CostRecalculationDialog>();
}

} // namespace korva
