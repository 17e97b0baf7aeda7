/*
 * Edits one machine usage: its key, crew, lines, totals and approval. As soon as the key is
 * complete the header is stored, and a unique index in the database decides whether the key is
 * still free; only then do the lines open. Machine, shift and labour code each have their own test
 * and then share takeKeyField, while date and type have handlers of their own. A type of another
 * work centre empties machine, shift and labour code and shuts the lines again. OK tests the codes
 * once more unless lines have fixed them.
 */
#include "common/codes.h"
#include "common/header_form.h"
#include "korva/labels.h"
#include "korva/machine.h"
#include "platform/beldu/beldu.h"
#include "platform/taspo/taspo.h"
#include "platform/ui/code_field.h"
#include "removal.h"
#include "usage_approval.h"

#include <array>
#include <fmt/core.h>

namespace korva {
namespace machine {
namespace {

/// The index that lets only one live document have a date, machine, shift and labour code.
constexpr std::string_view kUsageKeyIndex = "mf_mchtranshdr_usagekey";

/// Of the line in MCD.
Verdict lineDeletable(const Document& document) {
    Context& ctx = document.ctx;
    // A closed order is reported first; the receipts are looked at only when the order is still
    // open.
    if (orderClosed(ctx, ctx.MCD.OrderNo))
        return warning("It cannot be deleted.||Production Order has been Closed.");
    return receiptsUninspected(ctx, ctx.MCD.SqlKey());
}

Verdict noLaterOperation(const Document& document) {
    if (laterOperationReported(document))
        return warning("It cannot be deleted.|Machine usage for next operation has been create.");
    return {};
}

HeaderKind usageKind(Context& ctx) {
    return {.name = "FMachineUsed",
            .caption = "Update Machine Usage",
            .captionLead = "Machine Usage - ",
            .rights = rights::FMachineUsed,
            // A machine's shift is noted to the second, as is the start of its first line.
            .clock = Clock::ToTheSecond,
            .document = Document::machineUsage(ctx),
            .typeFilter = Sql("TransCode = ?", MfTransCode::MachineUsage),
            .lineForm = FMACHINEUSEDDTL,
            .approval = tabApproval(),
            .immediate = immediateApproval()};
}

/// Date, machine, shift and labour code are the document's usage key. Lines can be added once it is complete, and fix
/// it.
class UsageForm : public HeaderForm {
public:
    explicit UsageForm(Context& ctx) : HeaderForm(ctx, usageKind(ctx)) {
        // Except for the type, these handlers end in takeKeyField, which stores the header once
        // the key is complete. The type reaches it through the labour code.
        type.onAccepted([this] { takeType(); });
        machine_.entry.onAccepted([this] { takeMachine(); });
        shift_.entry.onAccepted([this] { takeCode(shift_, isWorkingShift()); });
        labor_.entry.onAccepted([this] { takeCode(labor_, isLaborCode()); });
        machine_.describedBy("LOC:MCHDESC", MFM.Description).prompt("&Machine ID:");
        shift_.describedBy("LOC:TIMEDESC", MFT.Description).prompt("&Shift:");
        labor_.describedBy("LOC:LABORDESC", MFCC.Description).prompt("&Labor ID:");
        lockWithDocument(machine_, shift_, labor_);

        lines.SetView(from(MCD).join(INI26, "INI26.ItemID = MCD.ItemID"),
                      {{"No", MCD.LineNo, 20},
                       ListColumn("Date", MCD.Start_MCH_DATE, 48).under("Start"),
                       ListColumn("Time", MCD.Start_MCH_TIME, 28, "t1").under("Start"),
                       ListColumn("Date", MCD.Finish_MCH_DATE, 48).under("Finish"),
                       ListColumn("Time", MCD.Finish_MCH_TIME, 28, "t1").under("Finish"),
                       {"Order No", MCD.OrderNo, 62},
                       {"ItemID", MCD.ItemID, 60},
                       {"Quantity", MCD.QT, 52},
                       {"Reject", MCD.Qty_Reject, 44},
                       {"ActivityID", MCD.ActivityID, 46},
                       {"Description", INI26.Description, 100},
                       {"Remark", MCD.Remark, 70},
                       {"Batch No", MCD.BatchNo, 46}});
        printLabel_.onAccepted([this] { showLabels(); });

        Control& crew = row(output("LOC:EMP1", crew_[0]).width(16), output("LOC:EMP2", crew_[1]).width(16),
                            output("LOC:EMP3", crew_[2]).width(16));
        // The crew row is passed on because it is a local of this constructor; the other controls
        // in the rules are members.
        writeRules(crew);
        layout(tabs(page("&General", row(form(dateAndTime(), type, machine_, shift_, labor_, crew.prompt("Employees:")),
                                         stretch(), column(form(number, manualRef, otherRef), stretch()))),
                    headerNotePage(), footerNotePage(), approvalPage),
               lines,
               row(lineButtons.row, printLabel_, stretch(),
                   output("LOC:CONTROLTOTAL", controlTotal_, "n17.4").prompt("Control Total:"),
                   output("LOC:TOTALTIME", totalTime_, "n12.2").prompt("Total Time:")),
               bottomRow());
    }

private:
    /// The usage's own rows; the rest come with every header form.
    void writeRules(const Control& crew) {
        // A reason applies when its condition is true: it then disables, hides or locks the
        // control, and its text tells why. The conditions are therefore written as the case
        // against the control.
        const HeaderRules::Unless fixedByLines = {[](const HeaderState& s) { return s.withLines; },
                                                  "The usage key is fixed once the usage has a line."};
        // Init reads useShift_ only after this constructor has written the rules, so the condition
        // must look at the member when it is asked and not copy its value here.
        const HeaderRules::Unless withoutShifts = {[this](const HeaderState&) { return useShift_ == 0; },
                                                   "The plant works without shifts."};
        rules
            .enabled(date, {whileReadOnly(),
                            {[](const HeaderState& s) { return !s.inserting && !s.has("Trdate"); },
                             "Once the usage is stored, its date is changed only with the right Trdate."},
                            fixedByLines})
            .enabled(time, {whileReadOnly(), fixedByLines})
            .enabled(number, {whileReadOnly(),
                              {[this](const HeaderState&) { return !numberedByHand; },
                               "The number is given on OK, unless the type is numbered by hand."}})
            .writable(labor_, {{[](const HeaderState& s) { return s.rights->restricted("Restrict Labor ID"); },
                                "The labour code is restricted for this login."}})
            .shown(shift_, {withoutShifts})
            .shown(crew, {withoutShifts})
            .shown(printLabel_,
                   {{[this](const HeaderState&) { return !printsLabels_; }, "The plant prints no roll labels."}})
            .enabled(printLabel_, {{[](const HeaderState& s) { return !s.has("PrintLabel"); },
                                    "Labels are printed only with the right PrintLabel."},
                                   {[this](const HeaderState&) { return !lines.HasRows(); },
                                    "There is no line to print labels for."},
                                   {[this](const HeaderState&) { return MCD.Type != LineType::Operation; },
                                    "Only an operation's line has rolls to label."}});
        // The inherited reasons against approval are kept, and the closed period is added to them.
        HeaderRules::Row approve = approvalReasons();
        approve.push_back({[](const HeaderState& s) { return !s.periodOpen; }, "The period is closed for approval."});
        rules.enabled(approvalPage.button(), std::move(approve));
    }

    Period governingPeriod() override { return periodOf(ctx, MCH.PeriodID); }

    bool Init() override {
        // The base class goes first, and when it refuses, no setting, crew or total is read.
        if (!HeaderForm::Init())
            return false;
        useShift_ = GETCONFIG(ctx, "MF_UseShiftInMachineUsage", 1);
        // Only the text "1" turns the labels on; with any other value the button stays hidden.
        printsLabels_ = GETCONFIG(ctx, "MorvinOption", "1") == "1";
        if (inserting()) {
            // The type list is renewed before the preset is put in. A preset that the list cannot
            // show is cleared, so that the user has to choose a type and keyComplete stays false
            // until then.
            type.ResetQueue();
            MCH.TrType = Glo.MFTrType;
            if (type.Shown().empty())
                MCH.TrType.clear();
            readType();
        }
        // Remembers the work centre of the current type. takeType compares against it to notice a
        // change, and takeMachine admits only machines that belong to it.
        Glo.WCID = MFTT.WCID;
        readCrew();
        readTotals();
        return true;
    }

    // The totals are sums taken in the database and not kept up line by line, so they are read
    // again with each reset.
    void Reset() override {
        HeaderForm::Reset();
        readTotals();
    }

    void PrimeFields() override {
        HeaderForm::PrimeFields();
        MCH.TransCode = MfTransCode::MachineUsage;
    }

    // The usage key.

    void takeDate() override {
        // The crew is read whether or not the key could be claimed, since the date is one of the
        // four values that find the master shift.
        if (keyComplete())
            claimKey(date);
        readCrew();
    }

    void takeType() {
        if (refusedForLines(type))
            return;
        readType();
        // A type of the same work centre keeps the machine and the shift. With another one they no
        // longer fit, as takeMachine would refuse the old machine. Glo.WCID has to move on before
        // the labour code is looked up below, or the code of the former work centre would be
        // found.
        if (MFTT.WCID != Glo.WCID) {
            MCH.McID = MCH.Shift = MCH.Labor = "";
            Glo.WCID = MFTT.WCID;
            crew_ = {};
            openLines(false);
            Reset();
        }
        // The work centre's own labour code, or none, goes through the labour code's rules as if it had been typed.
        MCH.Labor = sql.text("select Labor from MF_WORKCENTER where WCID = ?", Glo.WCID);
        // A valid code goes on to takeKeyField. If the machine was just emptied, the key is
        // incomplete and the lines stay shut; if the machine and shift were kept, the header is
        // stored at once with the new type.
        labor_.entry.accept();
    }

    // After a machine of another work centre has been put back, the method still goes on to
    // takeKeyField, which then works with the value that the field holds now. takeCode, in
    // contrast, stops after putting a code back.
    void takeMachine() {
        if (!sql.exists("select from MF_Machine where McID = ? and coalesce(WCID, '') = ?", MCH.McID, Glo.WCID))
            machine_.entry.putBack();
        takeKeyField(machine_.entry);
    }

    /// A wrong shift or labour code is put back without a word.
    void takeCode(CodeField& field, bool valid) {
        if (valid)
            return takeKeyField(field.entry);
        field.entry.putBack();
        // A field that is still blank had no earlier code to return to, so the user is led to
        // choose one.
        if (field.entry.binding().blank())
            field.select();
    }

    // The common end for machine, shift and labour code. The crew is read last in either case,
    // because each of these fields helps to find the master shift.
    void takeKeyField(Control& field) {
        if (refusedForLines(field))
            return;
        if (keyComplete())
            claimKey(field);
        else
            openLines(false);
        readCrew();
    }

    /// Storing the header is what claims the key, so of two users who enter it at once only one gets it.
    void claimKey(Control& field) {
        try {
            storeHeader();
        } catch (const SqlError& error) {
            // A breach of the usage key index is an expected answer: another document holds the
            // key. Any other database error is not explained here; the field is put back and the
            // error goes on to the caller.
            if (error.constraint() != kUsageKeyIndex) {
                field.putBack();
                throw;
            }
            // The header was not stored under this key, so no line may be entered for it.
            openLines(false);
            tell(warning(fmt::format(
                "Machine Usage for Date = {} and MachineID = {} and ShiftID = {} and LaborID = {} already exists",
                MCH.TrDate.shown(), MCH.McID, MCH.Shift, MCH.Labor)));
            return field.refuse();
        }
        openLines();
    }

    // The type is required too, although it is no part of the usage key. The shift may be empty
    // only if useShift_ is 0: with type, date, machine and labour code filled and no shift, the
    // answer is true for 0 and false for 1.
    bool keyComplete() const {
        return !MCH.TrType.empty() && !MCH.TrDate.empty() && !MCH.McID.empty() && !MCH.Labor.empty() &&
               (useShift_ == 0 || !MCH.Shift.empty());
    }

    // A time that exists but is not marked as working time is refused as well.
    bool isWorkingShift() { return sql.exists("select from MF_Time where TimeID = ? and Work = 1", MCH.Shift); }

    bool isLaborCode() {
        return sql.exists("select from MF_CostCode where CostID = ? and Type_ = ?", MCH.Labor, CostType::Labor);
    }

    // Returned as a statement so that it can serve both as an exists test and as the value of a
    // comparison. In the comparison it must yield at most one row, since a subquery used as a
    // value may not return more.
    Sql masterShift() const {
        return Sql("select Sys from MF_SHIFT where TrDate = ? and McID = ? and Shift = ? and Labor = ?", MCH.TrDate,
                   MCH.McID, MCH.Shift, MCH.Labor);
    }

    void readCrew() {
        // Without a master shift the subquery gives null, the comparison matches nothing, and the
        // crew stays empty.
        const Rows rows = db.run("select d.LineNo, e.Name from MF_SHIFTDTL d join QZEMPLOYEE e using (EmployeeID) "
                                 "where d.Sys = (?)",
                                 masterShift());
        // Emptied first, so that no name of the former key remains when the new crew is smaller.
        crew_ = {};
        for (int row = 0; row < rows.size(); ++row)
            crew_.at(rows.at(row, 0).integer() - 1) = rows.at(row, 1).text();
    }

    // The lines.

    bool mayUpdateLine(Request lineRequest) override {
        // A new line needs a master shift, a deletion needs an open order and passes the
        // inspection test, and a change is let through.
        if (lineRequest == Request::Insert)
            return machineCrewed();
        return lineRequest != Request::Delete || passes(*this, document, {failingUnder("", lineDeletable)});
    }

    bool machineCrewed() {
        // Only the value 1 asks for a master shift. With 0 there are no shifts, and with any other
        // value the shift is still shown and required, but no master shift is looked for.
        if (useShift_ != 1 || sql.exists(masterShift()))
            return true;
        tell(warning(fmt::format("Master shift for Date = {}, MachineID = {}, ShiftID = {} and LaborID = {} not found.",
                                 MCH.TrDate.shown(), MCH.McID, MCH.Shift, MCH.Labor)));
        openLines(false);
        return false;
    }

    // Lines with quantities 100 and 50 and with times of 0.5 + 2 + 0.25 and 1 + 3 + 0 give a
    // control total of 150 and a total time of 6.75.
    void readTotals() {
        const Rows totals =
            db.run("select sum(Qty), sum(SetupTime + ProdTime + WaitTime) from MF_MCHTransDtl where ?", document.key());
        controlTotal_ = totals.first(0).decimal();
        totalTime_ = totals.first(1).decimal();
    }

    // The line comes from MCD. The button's rules need a row in the list and an operation line, so
    // MCD holds such a line when this runs.
    void showLabels() {
        ctx.call(Request::None, [this] { TPRINTLABEL2(MCD.SiteID, MCD.Sys, MCD.LineNo); });
        Reset();
    }

    // Completing and deleting.

    /// A key that lines have fixed cannot be mended, so it does not hold the document up.
    bool TakeOk() override {
        if (withLines || readOnly)
            return true;
        // The first wrong code in the order machine, shift, labour is selected and holds OK back.
        // A hidden shift is not tested. The labour code is tested with isLaborCode because it must
        // be a cost code of the labour type, and not merely exist.
        CodeField* wrong = !machine_.exists()                   ? &machine_
                           : shift_.shown() && !shift_.exists() ? &shift_
                           : !isLaborCode()                     ? &labor_
                                                                : nullptr;
        if (wrong != nullptr)
            wrong->select();
        return wrong == nullptr;
    }

    void createApprovalRows() override { sql.call("MF_CreateMCHTransHdrApproval", MCH.SiteID, MCH.Sys, MCH.TrType); }

    std::string nextNumber() override {
        return sql.call("GetNewMFNo", MCH.TrType, MCH.PeriodID, MCH.SiteID, MCH.Sys).text();
    }

    // Serves new and changed documents alike; inserting() must still tell them apart at this
    // point, or the audit trail would name the wrong action.
    void documentStored() override {
        writeAuditLine(document, kAuditTrail, inserting() ? "create" : "change");
        sql.call("MF_UpdateMchUsed", MCH.SiteID, MCH.Sys);
    }

    // The base class is asked first, and its refusal ends the matter, so the user does not get a
    // second message about a later operation.
    bool MayDelete() override {
        return HeaderForm::MayDelete() && passes(*this, document, {failingUnder("Error", noLaterOperation)});
    }

    /// 0: the plant works without shifts. 1: a line also needs a master shift.
    int useShift_ = 1;
    bool printsLabels_ = true;
    // The names by position, each at its line number in the master shift less one.
    std::array<std::string, 3> crew_;
    Decimal controlTotal_;
    Decimal totalTime_;

    // These fields are made after the HeaderForm part and before the constructor's body, which
    // already attaches handlers and rules to them.
    CodeField& machine_ = make<CodeField>(entry(MCH.McID).width(10), "CALLLOOKUP", MFM.McID, SELECTMACHINEUSED);
    CodeField& shift_ = make<CodeField>(entry(MCH.Shift), "LOOKUP:SHIFT", MFT.TimeID, SELECTTIME);
    CodeField& labor_ = make<CodeField>(entry(MCH.Labor), "LOOKUP:LABOR", MFCC.CostID, SELECTCOSTCODE);
    Control& printLabel_ = button("BTNPRINTLABEL", "Print La&bel", Icon::Printer);
};

} // namespace
} // namespace machine

void FMACHINEUSED() {
    runWindow<machine::UsageForm>();
}

} // namespace korva
