// The desks of hours accounting and machine usage.

#include "common/approval.h"
#include "desk.h"

namespace korva {
namespace {

// Lists hours documents, with header pages above and detail lines below. It overrides nothing, so
// marking and what follows it are wholly the base desk's; compare the machine usage desk, which
// adds steps of its own.
class HoursDesk : public Desk {
public:
    HoursDesk(Window& w, Bench& bench)
        : Desk(bench, {"MFH", "HA", "MF_HA_ApproveAll", "LIST:5", "LIST:8"}, w.ctx.HAH, w.ctx.HAA) {
        // The joins supply what the last list shows or needs beside the hours header: QZP2 is
        // reached through the header's project, MFTT through its transaction type.
        listDocuments(from(HAH).join(MFTT, "MFTT.TrType = HAH.TrType").join(QZP2, "QZP2.ProjectID = HAH.ProjectID"),
                      headingOf(HAH), {MFTT.TRNAME, MFTT.UseProject, QZP2.Description});

        Control& general =
            w.row(w.form(moment("Date / Time:", HAH.TrDate, HAH.TrTime), typeName("Transaction Type:", "LOC:TRTYPEHA"),
                         field("Transaction No:", HAH.TrNo), field("Production Order No:", HAH.OrderNo),
                         project(HAH.ProjectID, "QZP2:DESCRIPTION:4")),
                  w.form(field("Labor:", HAH.Labor), field("Shift:", HAH.Shift), field("Manual Reff:", HAH.TrManualRef),
                         field("Other Reff:", HAH.TrManualRef2)));

        arrange(w.tabs(w.page("&General", general), notePage("&Header Note", HAH.HeaderNote),
                       notePage("&Footer Note", HAH.FooterNote))
                    .named("SHEET8"),
                listLines(HAD, {{"PeriodID", HAD.PeriodID, 56, "n-14"},
                                {"OperNo", HAD.OperNo, 56, "n-14"},
                                {"McID", HAD.McID, 40},
                                {"ActivityID", HAD.ActivityID, 40},
                                {"SetupTime", HAD.SetupTime, 40, "n10.2"},
                                {"ProdTime", HAD.ProdTime, 40, "n10.2"},
                                {"Wait Time", HAD.WaitTime, 40, "n10.2"},
                                {"Cost", HAD.Cost, 40, "n10.2"},
                                {"Remark", HAD.Remark, 100}}));
    }
};

// Like the hours desk in layout, but a mark here has consequences in the database: mark starts the
// follow-up and reads the header again, and afterApproval then judges the backflush by that fresh
// header.
class MachineUsageDesk : public Desk {
public:
    MachineUsageDesk(Window& w, Bench& bench)
        : Desk(bench, {"MFM", "MCH", "MF_MCH_ApproveAll", "LIST:6", "LIST:9"}, w.ctx.MCH, w.ctx.MCA) {
        listDocuments(from(MCH).join(MFTT, "MFTT.TrType = MCH.TrType").join(MFM, "MFM.McID = MCH.McID"), headingOf(MCH),
                      {MFTT.TRNAME, MFM.Description});

        Control& general =
            w.row(w.form(moment("Date / Time:", MCH.TrDate, MCH.TrTime), typeName("Transaction Type:", "LOC:TRTYPEMCH"),
                         field("Transaction No :", MCH.TrNo),
                         described("Machine ID :", MCH.McID, "MFM:DESCRIPTION", MFM.Description)),
                  w.form(field("Labor :", MCH.Labor), field("Shift :", MCH.Shift),
                         field("Manual Reff:", MCH.TrManualRef), field("Other Reff :", MCH.TrManualRef2)));

        // Start and finish each take a Date and a Time column with the same captions, so the
        // heading set by under is what tells the two pairs apart.
        arrange(w.tabs(w.page("&General", general), notePage("&Header Note", MCH.HeaderNote),
                       notePage("&Footer Note", MCH.FooterNote))
                    .named("SHEET9"),
                listLines(MCD, {{"No", MCD.LineNo, 18, "n-14"},
                                ListColumn("Date", MCD.Start_MCH_DATE, 47).under("Start"),
                                ListColumn("Time", MCD.Start_MCH_TIME, 32, "t1").under("Start"),
                                ListColumn("Date", MCD.Finish_MCH_DATE, 48).under("Finish"),
                                ListColumn("Time", MCD.Finish_MCH_TIME, 32, "t1").under("Finish"),
                                {"Order No", MCD.OrderNo, 60},
                                {"ItemID", MCD.ItemID, 80},
                                {"Qty", MCD.Qty, 60, "n-25.4"},
                                {"Reject", MCD.Qty_Reject, 60, "n-25.4"},
                                {"ActivityID", MCD.ActivityID, 40},
                                {"Remark", MCD.Remark, 100},
                                {"BatchNo", MCD.BatchNo, 60}}));
    }

private:
    void mark() override {
        // The base's mark comes first, because the follow-up is not told whether the document was
        // approved or unapproved. If it throws, neither the follow-up nor the reread runs.
        Desk::mark();
        followUpMachineUsage(document_);
        // The follow-up works in the database, behind the header buffer. Without this reread the
        // backflush warning would go by the flag and the footer note as they were before it.
        MCH.Reread();
    }

    // Stays silent unless the header is now approved, so a mark that still leaves other approvers
    // to come brings no warning.
    void afterApproval() override { warnOfShortBackflush(document_, MessageIcon::Stop); }

    // Made once, after the base desk is constructed, since it needs the base's ctx. Both overrides
    // hand this one object to the shared approval functions.
    const Document document_ = Document::machineUsage(ctx);
};

} // namespace

Desk& makeHoursDesk(Bench& bench) {
    return bench.window.make<HoursDesk>(bench);
}

Desk& makeMachineUsageDesk(Bench& bench) {
    return bench.window.make<MachineUsageDesk>(bench);
}

} // namespace korva
