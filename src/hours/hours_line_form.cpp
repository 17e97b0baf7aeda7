/*
 * Edits one line of time spent, either on a machine step of an operation or on an activity. The
 * operation supplies the key for its steps and the work centre, the step supplies the machine, and
 * the start plus the minutes give the finish by the working calendar. On OK, TakeOk checks that
 * the line is complete, and TakeCompleted then moves the minutes into HAD, places the finish and
 * saves. The caller must have HAH, HAD and Glo.OrderNo set before the window opens.
 */
#include "common/calendar.h"
#include "common/codes.h"
#include "common/document.h"
#include "common/rights_mask.h"
#include "korva/hours.h"
#include "korva/issue.h"
#include "korva/machine.h"
#include "korva/receipt.h"
#include "platform/beldu/beldu.h"
#include "platform/ui/code_field.h"
#include "platform/ui/update_form.h"

namespace korva {
namespace {

class HoursLineForm : public UpdateForm {
public:
    explicit HoursLineForm(Context& ctx) : UpdateForm(ctx, "FHoursAccountingDtl", "Hours Accounting", ctx.HAD) {
        // Whatever is not an activity counts as machine work, and this one condition switches both
        // sets of fields.
        const auto onMachine = [this] { return HAD.LineType != LineType::Activity; };
        const auto unlocked = [this] { return !locked_; };

        operation_.entry.onAccepted([this] { takeOperation(); });
        // The key is read whenever the condition is built, so the steps offered follow the
        // operation accepted last.
        step_.among([this] { return Sql("Sys2 = ?", operationKey_); }).mustExist();
        step_.entry.onAccepted([this] { readMachine(); });
        activity_.entry.onAccepted([this] { checkActivity(); });
        activity_.describedBy("LOC:ACTIVITYDESC", MFCC.Description);
        ok.enabledWhen(unlocked);

        // What the time was spent on is fixed once the line is stored.
        Control& type =
            radios("LOC:TYPE", HAD.LineType, {{"Operation", LineType::Operation}, {"Activity", LineType::Activity}});
        for (Control* spentOn : std::initializer_list<Control*>{&type, &operation_, &step_, &activity_})
            spentOn->enable(inserting());
        Control& machine = row(output(HAD.McID), output("LOC:MACHINEDESC", machineName_, "s50").width(25));
        Control& startTime = entry(HAD.Start_HA_TIME, "t1").onAccepted([this] { followMinutes(); });
        // An empty start time is refused, since no finish can be worked out without it.
        startTime.validWhen([this] { return !HAD.Start_HA_TIME.empty(); });

        Control& fields = form(
            type.prompt("Type:"), operation_.prompt("Operation No:"),
            step_.prompt("Sequence No :").shownWhen(onMachine), machine.prompt("Machine ID :").shownWhen(onMachine),
            activity_.prompt("Activity ID:").shownWhen(std::not_fn(onMachine)).keepRoom(),
            row(entry(HAD.Start_HA_DATE).prompt("Start Date:").required(), startTime),
            row(entry(HAD.Finish_HA_DATE).prompt("Finish Date:"), entry(HAD.Finish_HA_TIME, "t1")).readOnly(),
            minutes("LOC:SETUP", setup_, "Setup Time :"), minutes("LOC:PROD", production_, "Production Time :"),
            minutes("LOC:WAITTIME", wait_, "Wait Time :"), entry(HAD.Remark).prompt("Remarks:"));
        layout(tabs(page("General", fields.enabledWhen(unlocked), stretch())), row(stretch(), ok, cancel));
    }

private:
    // The value is one of the form's own fields and not a column of HAD; TakeCompleted copies it
    // over on OK.
    Control& minutes(std::string name, Decimal& value, std::string prompt) {
        return row(
            entry(std::move(name), value, "n10.2").prompt(std::move(prompt)).tip("satuan: menit").onAccepted([this] {
                followMinutes();
            }),
            label("Minutes"));
    }

    bool StoresWhenPrimed() const override { return false; }

    void PrimeFields() override {
        // Site and Sys tie the line to the document in HAH. The rest are starting values that the
        // user may find already right.
        HAD.SiteID = HAH.SiteID;
        HAD.Sys = HAH.Sys;
        HAD.PeriodID = HAH.PeriodID;
        HAD.OrderNo = HAH.OrderNo;
        HAD.LineType = LineType::Operation;
        HAD.Start_HA_DATE = Date::today();
        attempt(ctx, [this] { HAD.Start_HA_TIME = serverTime(ctx); });
    }

    bool Init() override {
        if (!UpdateForm::Init())
            return false;
        // A new line has no minutes or names to read back, so it goes straight to the operation
        // field.
        if (inserting()) {
            operation_.select();
            return true;
        }
        setup_ = HAD.SetupTime;
        production_ = HAD.ProdTime;
        wait_ = HAD.WaitTime;
        // A voided document locks its lines just as approval does, which disables both the fields
        // and OK.
        locked_ = HAH.Void_ == 1 || Document::hours(ctx).lockedByApproval();
        // takeOperation would not do here: it also reads the step again, and could replace the
        // stored machine while the line is merely being opened.
        readOperation();
        readMachineName();
        return true;
    }

    /// Looks among the operations of the document's own order.
    bool readOperation() {
        // Operation numbers repeat from order to order, so the order's own site and Sys narrow the
        // search. When nothing is found, the key becomes 0 and the work centre empty, so that
        // nothing of the previous operation lingers.
        const auto operation =
            MFOD3.FindWhere("OperNo = ? and (SiteID, Sys) = (select SiteID, Sys from DBA.MF_OrderHdr where TrNo = ?)",
                            HAD.OperNo, Glo.OrderNo);
        Glo.OperNo = HAD.OperNo;
        operationKey_ = operation ? operation->Sys2 : 0;
        workCenter_ = operation ? operation->WCID : "";
        return operation.has_value();
    }

    // An unknown number is turned into 0, which TakeOk later reports as not completed. The machine
    // is read again in either case, because the steps belong to the operation.
    void takeOperation() {
        if (!readOperation())
            Glo.OperNo = HAD.OperNo = 0;
        readMachine();
    }

    /// A step that was entered for another operation may be another machine here, or not be planned at all.
    void readMachine() {
        // Step 2 of operation 10 may run on another machine than step 2 of operation 20. If the
        // new operation has the step, its machine is taken; if not, the blank record clears both
        // step and machine.
        const auto step = MFOD2.Find(operationKey_, HAD.Seq).value_or(record::MF_OrderDtlMch{});
        HAD.Seq = step.Seq;
        HAD.McID = step.McID;
        readMachineName();
    }

    void readMachineName() { machineName_ = MFM.Find(HAD.McID).value_or(record::MF_Machine{}).Description; }

    // The table also holds the labor codes of the header, so it is not enough that the code
    // exists; it must be of the activity type.
    void checkActivity() {
        const auto code = MFCC.Find(HAD.ActivityID);
        if (!code || code->Type_ != CostType::Activity)
            activity_.entry.refuse();
    }

    Moment start() const { return {HAD.Start_HA_DATE, HAD.Start_HA_TIME}; }

    // Nothing is worked out until both the start date and the start time are there.
    void followMinutes() {
        if (start().complete())
            placeFinish();
    }

    // The three times are added up and laid on the calendar from the start: 15, 120 and 5 make 140
    // minutes of work. If the calendar gives no finish, the user is told, the three entries go
    // back to 0 and the finish is set equal to the start.
    void placeFinish() {
        const std::optional<Moment> finish = finishOfWork(ctx, start(), setup_ + production_ + wait_, workCenter_);
        if (!finish) {
            tell({"Start date or Finish date not found in master calendar or not in working time", "Warning",
                  MessageIcon::Exclamation});
            setup_ = production_ = wait_ = 0;
        }
        HAD.Finish_HA_DATE = finish.value_or(start()).date;
        HAD.Finish_HA_TIME = finish.value_or(start()).time;
    }

    // Approval is asked for again, since the document may have been approved after Init set
    // locked_. The operation comes first and is needed for activities too; after that, only the
    // field belonging to the line's type is checked.
    bool TakeOk() override {
        if (GETDETAILAPPROVED(ctx, HAH.SiteID, HAH.Sys, "MFH")) {
            tell({"Cannot insert/update approved transaction detail"});
            return false;
        }
        if (HAD.OperNo == 0)
            return missing(operation_, "Number of operation not completed", "Warning!");
        if (HAD.LineType == LineType::Operation && HAD.Seq == 0)
            return missing(step_, "Machine ID not completed!", "Warning!");
        if (HAD.LineType == LineType::Activity && HAD.ActivityID.empty())
            return missing(activity_, "Activity ID cannot be emptied.", "Error");
        return true;
    }

    // Returns false in every case, so that TakeOk can report, move to the field and refuse in one
    // statement.
    bool missing(Control& field, std::string text, std::string caption) {
        tell({std::move(text), std::move(caption), MessageIcon::Stop});
        field.select();
        return false;
    }

    bool TakeCompleted() override {
        // The minutes were worked, and count even where the calendar has no place for them.
        HAD.SetupTime = setup_;
        HAD.ProdTime = production_;
        HAD.WaitTime = wait_;
        // Has to come after the three copies, because it sets the form's minutes to 0 when it
        // finds no finish. It also takes in a start date changed last, as that field does not
        // trigger the calculation itself.
        placeFinish();
        if (inserting())
            dropOtherType();
        HAD.Changed_by = GLO.CurrentLogin;
        save();
        return true;
    }

    /// What was entered before the type was switched is out of sight, and must not be costed.
    void dropOtherType() {
        // For an activity, the step is set to 0, the value that TakeOk treats as missing, and
        // readMachine then brings the machine into line with it.
        if (HAD.LineType == LineType::Operation) {
            HAD.ActivityID.clear();
        } else {
            HAD.Seq = 0;
            readMachine();
        }
    }

    // The row is updated before it is deleted, so that it bears the login of whoever deletes it
    // and not of its last editor.
    void DeleteAction() override {
        HAD.Changed_by = GLO.CurrentLogin;
        HAD.Update();
        HAD.Delete();
    }

    // The minutes as shown on the form, which may be reset to 0 while HAD keeps what was stored.
    Decimal setup_;
    Decimal production_;
    Decimal wait_;
    // Sys2 of the operation found last, or 0 when there is none.
    int operationKey_ = 0;
    std::string workCenter_;
    std::string machineName_;
    // Stays false for a new line, as Init returns before setting it.
    bool locked_ = false;

    RightsMask rights_{*this, rights::FHoursAccountingDtl};
    CodeField& operation_ = make<CodeField>(entry(HAD.OperNo), "LOOKUP:OPERNO", MFOD3.OperNo,
                                            [this] { SELECTOPERATIONNO(std::string(Glo.OrderNo)); });
    CodeField& step_ = make<CodeField>(entry(HAD.Seq), "LOOKUP:MACHINE", MFOD2.Seq, SELECTMACHINEPRODUCTION);
    CodeField& activity_ = make<CodeField>(entry(HAD.ActivityID), "LOOKUP:ACTIVITY", MFCC.CostID, SELECTCCACTIVITY);
};

} // namespace

void FHoursAccountingDtl() {
    runWindow<HoursLineForm>();
}

} // namespace korva
