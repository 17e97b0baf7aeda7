/*
 * Runs the window for one machine usage line, from its kind of work, times and quantities to its
 * remarks and roll labels. The work, time and quantity panels edit the shared MCD record, and the
 * handlers here keep them in step when the kind, order or step changes. Init works out the locks
 * and keeps a copy of the line as it was opened. On OK, TakeOk makes the checks, then
 * TakeCompleted converts the quantities and books the line in a transaction, testing the capacity
 * once more if the quantity or unit differs from that copy.
 */
#include "common/document.h"
#include "common/extra_fields.h"
#include "common/period.h"
#include "common/remarks.h"
#include "korva/labels.h"
#include "korva/machine.h"
#include "line_quantities.h"
#include "line_rules.h"
#include "messages.h"
#include "phase_times.h"
#include "reported_work.h"

namespace korva {
namespace machine {
namespace {

using Line = record::MF_MCHTransDtl;

// The numbers in the setup's names do not follow the field numbers: String2 is captioned by
// Dtl3Name, while Dtl2Name belongs to Numeric1.
ExtraFieldSet extraFieldsOf(Context& ctx) {
    auto& MCD = ctx.MCD;
    auto& setup = ctx.QZSMF;
    const auto codes = [](int& flag, auto& list, void (*lookup)(), const char* button) {
        return ExtraFieldSet::Codes{flag, list.ID, list.Description, lookup, button};
    };
    return {.setup = &setup,
            .codesRequired = false,
            .fields = {
                {1, MCD.String1, setup.Dtl1Name, "", codes(setup.Lookup1, ctx.QZDMF, TQZDETAILMF1, "LOOKUP:STRING1")},
                {2, MCD.String2, setup.Dtl3Name, "", codes(setup.Lookup2, ctx.QZDMF2, TQZDETAILMF2, "LOOKUP:STRING2")},
                {3, MCD.String3, setup.Dtl4Name, "", codes(setup.Lookup3, ctx.QZDMF3, TQZDETAILMF3, "LOOKUP:STRING3")},
                {4, MCD.String4, setup.Dtl5Name, "", codes(setup.Lookup4, ctx.QZDMF4, TQZDETAILMF4, "LOOKUP:STRING4")},
                {5, MCD.Numeric1, setup.Dtl2Name},
                {6, MCD.Date1, setup.Dtl6Name}}};
}

/// The fields from which the line's receipt and issue are made.
auto outputOf(Line& line) {
    // Ties references, so the same list serves to compare two lines and to copy between them. A
    // field added here takes part in TakeOk's test for changes and is held back by labelRoll.
    return std::tie(line.QT, line.UnitID, line.Qty, line.QTY2, line.Qty_Reject, line.ReasonID, line.Backflush);
}

class LineForm : public UpdateForm {
public:
    explicit LineForm(Context& ctx) : UpdateForm(ctx, "FMachineUsedDtl", "Update Records...", ctx.MCD) {
        if (inserting() || changing())
            setCaption(inserting() ? "Record will be Added" : "Record will be Changed");

        // Evaluated while the window runs, since the locks are not known until Init has read them.
        const auto open = [this] { return !documentReadOnly_ && !locked_; };
        const auto isLocked = [this] { return locked_; };

        work_.kindField.onAccepted([this] { takeKind(); });
        work_.onNewOrder = [this] { takeOrder(); };
        work_.stepField.entry.onAccepted([this] { quantities_.showStep(work_.step); });
        work_.byMachineField.enabledWhen(rights_.unrestricted("Restrict Ord. by Mch"));
        work_.enabledWhen(open);

        // The panel as a whole closes only when locked, which keeps the unit open on a read-only
        // document; the two quantities and the reason follow the stricter test.
        quantities_.shownWhen([this] { return work_.isOperation(); }).readOnlyWhen(isLocked);
        quantities_.made.enabledWhen(rights_.granted("Qty")).readOnlyWhen(std::not_fn(open));
        quantities_.rejected.enabledWhen(rights_.granted("Rejected Qty")).readOnlyWhen(std::not_fn(open));
        quantities_.rejected.onAccepted([this] { dropIdleReason(); });
        quantities_.reason.enabledWhen(open);

        Control& backflush = check(MCD.Backflush, "Back flush")
                                 .enabledWhen(rights_.unrestricted("Restrict Back flush"))
                                 .enabledWhen(open)
                                 .enabledWhen([this] { return work_.backflushes(); });
        Control& remark = entry(MCD.Remark).width(55).prompt("&Remark :").readOnlyWhen(isLocked);

        auto& extraFields = make<ExtraFields>(extraFieldsOf(ctx));
        extraFields.shownWhen(rights_.granted("ExtraFields")).enabledWhen(open);
        showByRights(extraFields, rights_, "ExtraFields");

        Control& printLabel = button("BTNPRINTLABEL", "Print &Label", Icon::Printer)
                                  .enabledWhen(rights_.granted("PrintLabel"))
                                  .enabledWhen([this] { return MCD.Seq != 0 && MCD.QT != 0; })
                                  .onAccepted([this] { labelRoll(); });

        // The remark window gets locked_, not documentReadOnly_, so remarks stay open on a
        // read-only document until it is posted.
        layout(
            tabs(page("&General", work_, group("Time", times_), quantities_, form(row(remark, stretch(), backflush))),
                 page("E&xtra Fields", extraFields, stretch()),
                 lineRemarksTab(*this, rights_, {RemarkApp::MachineUsage, MCD.SiteID, MCD.Sys, &MCD.LineNo}, "Value",
                                [this] { FMFADDITIONALREMARKDTL2(locked_ ? 1 : 0); })),
            row(printLabel, stretch(), ok.enabledWhen(std::not_fn(isLocked)), cancel));
    }

private:
    bool Init() override {
        // Another user may have deleted the document since its form stored it, and a line would then belong to nothing.
        MCH.RereadStored();
        if (!UpdateForm::Init())
            return false;
        // A new line has no locks to read, and both flags stay false.
        if (inserting())
            times_.startNewLine();
        else
            readLocks();
        // Taken after the new line's times have been started, so those starting values do not
        // count as changes.
        opened_ = MCD;
        // Must come before the calls below, which use the kind and step it reads.
        work_.read();
        times_.showFor(work_.kind);
        quantities_.readItem();
        quantities_.showStep(work_.step);
        if (inserting())
            work_.orderField.select();
        else if (!documentReadOnly_ && !locked_ && work_.isOperation())
            quantities_.made.select();
        return true;
    }

    void Open() override { times_.open(); }

    void PrimeFields() override {
        MCD.SiteID = MCH.SiteID;
        MCD.Sys = MCH.Sys;
        MCD.PeriodID = MCH.PeriodID;
    }

    /// Of a read-only document's lines, the remarks and the unit can still be corrected until it is posted.
    void readLocks() {
        documentReadOnly_ = document_.lockedByApproval() || MCH.Void_ == 1 || orderClosed(ctx, MCD.OrderNo) ||
                            periodOf(ctx, MCD.PeriodID).closedForEntry();
        // A void document that is not posted gives documentReadOnly_ without locked_, and posting
        // it gives both. On a document that is still open, the line is locked by its own approved
        // document.
        locked_ = documentReadOnly_ ? MCH.Posted != 0 : lineDocumentApproved(ctx);
        // Times are stricter than the unit and remark: any of the three conditions freezes them.
        if (documentReadOnly_ || locked_ || viewOnly())
            times_.freeze();
    }

    void takeKind() {
        times_.showFor(work_.kind);
        quantities_.showStep(work_.step);
        // Out of sight, a quantity would still be received.
        if (!work_.isOperation())
            quantities_.clear();
    }

    void takeOrder() {
        quantities_.takeOrder(work_.order);
        // Sets the tick afresh for each new order, whatever the user had chosen before.
        MCD.Backflush = work_.backflushes() ? 1 : 0;
    }

    // Clears the reason once nothing is rejected any more, but leaves a line that is being
    // inserted alone. It runs when the rejected quantity is accepted and again just before
    // booking.
    void dropIdleReason() {
        if (changing() && MCD.Qty_Reject == 0)
            MCD.ReasonID = 0;
    }

    /// The label form reads the stored line. Its output waits for OK, which checks it and makes the documents agree.
    void labelRoll() {
        // Suppose the line was opened with 100 and now shows 120: the row is stored with 100, and
        // 120 is then put back on the screen. Times, remark and other fields outside outputOf are
        // stored as entered.
        Line entered = MCD;
        outputOf(line()) = outputOf(opened_);
        // Keeps a line that OK has not yet completed at type 0, by which TakeOk recognizes it as
        // new. TakeCompleted writes the real kind later.
        MCD.Type = opened_.Type;
        const bool stored = attempt(ctx, [this] { MCD.Update(); });
        // Put back before the result is looked at, so the user's entries survive a failed update
        // too.
        outputOf(line()) = outputOf(entered);
        if (stored)
            ctx.call(Request::None, [this] { FPRINTLABEL(1, MCD.OrderNo, MCD.SiteID, MCD.Sys, MCD.LineNo, ""); });
    }

    Line& line() { return MCD; }

    // OK.

    bool TakeOk() override {
        // The document may have been posted since the window opened, and the checks below need its
        // present state.
        MCH.RereadStored();
        // Before the checks, so that minutes for which the calendar has no room are not counted.
        times_.recompute();

        if (const std::optional<Message> refusal = ratesMissing(ctx)) {
            tell(*refusal);
            times_.selectSetupFinish();
            return false;
        }
        if (MCH.Posted == 1 && document_.lockedByApproval())
            return refuse({"Cannot insert/update approved transaction detail", "", MessageIcon::Information});
        // A line whose row labelRoll has already stored still counts as new here, because its type
        // is 0 until TakeCompleted runs.
        const bool newLine = opened_.Type == 0;
        const bool changed = outputOf(line()) != outputOf(opened_) || MCD.Remark != opened_.Remark;
        // An old line on which just the times or extra fields were altered skips the booking
        // checks.
        if ((newLine || changed) && !viewOnly() && !workCanBeBooked(newLine))
            return false;

        if (MCD.Qty_Reject != 0 && MCD.ReasonID == 0) {
            quantities_.reason.select();
            return refuse(reminder("Reason must be filled."));
        }
        if (times_.totalMinutes() == 0)
            return refuse(
                {"Total of Setup Time, Production Time, Waittime cannot be 0", "Warning", MessageIcon::Information});
        // A line that produced nothing but rejects passes: 0 made and 5 rejected add up to 5.
        if (work_.isOperation() && MCD.QT + MCD.Qty_Reject == 0)
            return refuse(
                {"Total of Quantity Result, Quantity Reject cannot be 0", "Warning", MessageIcon::Information});
        return true;
    }

    // Viewing goes through the same checks, except that workCanBeBooked is skipped.
    bool TakeViewOk() override { return TakeOk(); }

    // Stops at the first rule that fails, which has by then told the user why.
    bool workCanBeBooked(bool newLine) {
        if (!work_.insistOnOperation() || !times_.insistOnStart() || !work_.insistOnStep(newLine))
            return false;
        if (!receiptTypeDefined(ctx)) {
            work_.operationField.select();
            return refuse(reminder("Receipt Transaction Type not define"));
        }
        // Asked for new lines alone; the document's date must fall inside an exchange rate period.
        if (newLine && !sql.exists("select from QzXrPeriod where ? between Date1 and Date2", MCH.TrDate)) {
            work_.operationField.select();
            return refuse(reminder("There is no appropriate Exchange rate ID for Receipt/Issue Transaction"));
        }
        if (overloaded()) {
            quantities_.refuseOverload();
            return false;
        }
        // Reached when all the rules hold, so these are the figures refuseOverload returns to if
        // booking later finds the step full.
        quantities_.remember();
        return true;
    }

    bool overloaded() { return overloads(ctx, work_.order, work_.operation); }

    // Always returns false, so a check can tell the user and fail in one statement.
    bool refuse(const Message& why) {
        tell(why);
        return false;
    }

    bool TakeCompleted() override {
        dropIdleReason();
        quantities_.convert();
        MCD.Type = work_.kind;
        MCD.Changed_by = GLO.CurrentLogin;
        if (!book()) {
            quantities_.refuseOverload();
            return false;
        }
        // The transaction is over by now, so a missing receipt brings a warning and the line stays
        // booked.
        if (receiptMissing(ctx, work_.operation))
            tell(warning("Fail to create Receive FG/Product."));
        return true;
    }

    /// False when another user has filled the step since OK found room in it.
    bool book() {
        bool fits = true;
        db.atomically([&] {
            // A line whose quantity and unit are unchanged takes no more room and is not tested
            // again. Otherwise the order is held before the room is measured, so that another user
            // cannot fill it between the test and the booking.
            if (MCD.QT != opened_.QT || MCD.UnitID != opened_.UnitID) {
                holdOrder(ctx);
                fits = !overloaded();
            }
            // When there is no room the transaction ends without booking, and the caller reports
            // it.
            if (fits)
                bookLine(ctx, work_.order);
        });
        return fits;
    }

    // Deleting.

    bool MayDelete() override {
        const int next = sql.integer("select o.NextOperNo from MF_OrderHdr h join MF_OrderDtl o using (SiteID, Sys) "
                                     "where h.TrNo = ? and o.OperNo = ?",
                                     MCD.OrderNo, MCD.OperNo);
        // Blocks deletion when the following operation already has usage reported, since that work
        // builds on this line. The last operation has none after it.
        if (MCD.Type == LineType::Operation && next != kLastOperation && operationReported(ctx, MCD.OrderNo, next))
            return refuse({"It cannot be deleted.||Machine usage for next operation has been create.", "Warning",
                           MessageIcon::Question});
        return true;
    }

    void DeleteAction() override {
        MCD.Changed_by = GLO.CurrentLogin;
        // Stores who is deleting while there is still a row to hold the name.
        MCD.Update();
        MCD.Delete();
    }

    const Document document_ = Document::machineUsage(ctx);
    // The line as Init found it; labelRoll, TakeOk and book compare with it or restore from it.
    Line opened_;
    /// Approved, void, or of a closed order or period.
    bool documentReadOnly_ = false;
    /// Nothing at all can be changed.
    bool locked_ = false;

    RightsMask rights_{*this, rights::FMachineUsedDtl};
    ReportedWork& work_ = make<ReportedWork>();
    PhaseTimes& times_ = make<PhaseTimes>();
    LineQuantities& quantities_ = make<LineQuantities>();
};

} // namespace
} // namespace machine

void FMACHINEUSEDDTL() {
    runWindow<machine::LineForm>();
}

// The flag counts only while the calling application is machine usage; for others the window stays
// writable.
void FMFADDITIONALREMARKDTL2(int readOnly) {
    runWindow<RemarkForm>(RemarkForm::Variant{
        .name = "FMFAdditionalRemarkDtl2",
        .ofLine = true,
        .numberPrompt = "Value:",
        .readOnly = [readOnly](Context& ctx) { return ctx.GLO.App == RemarkApp::MachineUsage && readOnly == 1; }});
}

} // namespace korva
