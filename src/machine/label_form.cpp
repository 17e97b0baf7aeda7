/*
 * Shows the window in which a roll label is made, corrected and printed, opened either from a
 * machine usage line or on a finished roll number. Init reads the stored label into MFLB, or
 * primes a fresh one for a line that has none. A fresh label is inserted by Apply, which for
 * slitting also runs a stored procedure over the whole range; from then on OK takes Apply's place
 * and updates the row. The chosen process decides which fields show, and Glo carries it, with the
 * order filter, to the source roll lookup.
 */
#include "common/rights_mask.h"
#include "korva/labels.h"
#include "label_reports.h"
#include "platform/ui/code_field.h"
#include "platform/ui/update_form.h"
#include "roll_number.h"

#include <array>

namespace korva {
namespace {

// The one mode that opens the form on a usage line; with any other value it looks the label up by
// roll number.
constexpr int kModeOfLine = 1;
constexpr size_t kRequestWidth = 16;
constexpr size_t kUnitWidth = 5;

/// What the form was opened on.
struct Subject {
    // Decides which of the other members are used: with it the order, site, sys and line number,
    // without it the roll number alone.
    bool ofLine;
    std::string orderNo;
    std::string site;
    int sys;
    int lineNo;
    std::string rollNo;
};

class LabelForm : public UpdateForm {
public:
    LabelForm(Context& ctx, Subject subject)
        : UpdateForm(ctx, "FPrintLabel", "Record Will Be Changed", ctx.MFLB), subject_(std::move(subject)) {
        // These tests are lambdas because their answers change while the form is open: Init reads
        // the label after the constructor has run, and Apply turns a new label into a stored one.
        const auto isNew = [this] { return !MFLB.Stored(); };
        const auto ofLine = [this] { return subject_.ofLine; };
        const auto slittingRun = [this] { return showsRange(); };

        process_.onAccepted([this] { applyProcess(); }).optionEnabledWhen([this](const Value& process) {
            return choice_.allows(process.integer());
        });
        source_.mustExist().entry.width(30).onAccepted([this] { takeSourceRoll(); });
        apply_.shownWhen(isNew).onAccepted([this] { pressApply(); });
        ok.shownWhen([this] { return MFLB.Stored(); });

        // The first end rewrites MFLB.NoSlt and the last end rewrites lastPart_, so the label
        // being edited carries the number of the first roll of the run.
        Control& rows = row(rangeEntry("LOC:BR1", from_.row, "s4", from_, MFLB.NoSlt).prompt("Dari Baris:"),
                            rangeEntry("LOC:BR2", to_.row, "s5", to_, lastPart_).prompt("Sampai Baris:"));
        Control& cuts = row(rangeEntry("LOC:PT1", from_.cut, "n4", from_, MFLB.NoSlt).prompt("Dari Potongan:"),
                            toCut_.prompt("Sampai Potongan:"));
        ownNumber_.contain({&entry(MFLB.PREFIX), parts_[0], parts_[1], parts_[2], parts_[3], parts_[4]});
        // The rolls of a run differ only in their slitting part.
        Control& endNumber =
            row(entry("LOC:PREFIX", MFLB.PREFIX), entry("LOC:NOPRT", MFLB.NoPrt), entry("LOC:NOSW", MFLB.NOSW),
                entry("LOC:NOCOA", MFLB.NOCOA), entry("LOC:NOSLT", lastPart_, "s5"), entry("LOC:NOBAG", MFLB.NOBAG));

        Control& fields =
            form(entry(MFLB.OrderNo).prompt("Order No:").enabledWhen(isNew),
                 entry(MFLB.RequestNo).prompt("Request No:").enabledWhen(isNew),
                 process_.prompt("Process:").enabledWhen(isNew),
                 row(source_.prompt("No Roll Asal:").enabledWhen(isNew),
                     check("LOC:FILTERORDER", Glo.FilterOrder, "Filter by Order No").enabledWhen(isNew)),
                 rows.shownWhen(slittingRun).enabledWhen(isNew), cuts.shownWhen(slittingRun).enabledWhen(isNew),
                 ownNumber_.enabledWhen(isNew),
                 endNumber.prompt("Roll Jadi (Akhir):").readOnly().shownWhen(slittingRun).enabledWhen(isNew),
                 row(quantity_.prompt("Qty Result:"), entry(MFLB.UnitID).prompt("UnitID:")),
                 entry(MFLB.NOLA1).prompt("No. LA1:"), entry(MFLB.NOLA2).prompt("No. LA2:"),
                 entry(MFLB.NOLA3).prompt("No. LA3:"));
        // Stays hidden until showLastCut has worked out a figure to put in it.
        lastCutGroup_.contain({&output("LOC:POTONGANTERAKHIR", lastCut_, "n5")})
            .shownWhen([this] { return slitting(); })
            .hide();

        // On a label opened by roll number both pages are disabled, so it can be printed here but
        // its fields cannot be edited.
        layout(tabs(page("&General", fields.enabledWhen(ofLine), row(lastCutGroup_, stretch())),
                    page("&Remarks", memo(MFLB.Remark).enabledWhen(ofLine))),
               row(printButton("PRINTWIP", "Print Label &WIP", kWipLabel, "LabelWIP"),
                   printButton("PRINTFG", "Print Label &FG", kFinishedGoodsLabel, "LabelFG"),
                   printButton("PRINTBOX", "Print Label &Box", kBoxLabel, "LabelBox"), stretch(), apply_, ok, cancel));
    }

private:
    /// An entry for one end of a slitting run, which keeps that end's part of the roll number in step.
    Control& rangeEntry(std::string name, Binding value, const char* picture, const SlitPosition& end,
                        std::string& part) {
        // Runs on selection as well as on acceptance, because applyProcess presets the lanes
        // without rebuilding the parts. Both references are kept by the handlers, so they must
        // refer to members that live as long as the control.
        const auto rebuild = [&end, &part] { part = end.part(); };
        return entry(std::move(name), value, picture).width(5).onSelected(rebuild).onAccepted(rebuild);
    }

    // The handlers keep a reference to the report, so it must outlive the form, as the constants
    // in label_reports.h do. A label must be stored before it can be printed, and its process must
    // lie in the report's range: a slitting label enables the FG button, a bag making label both
    // FG and Box.
    Control& printButton(std::string name, std::string caption, const LabelReport& report, std::string_view right) {
        return button(std::move(name), std::move(caption), Icon::Printer)
            .enabledWhen(rights_.granted(right))
            .enabledWhen([this, &report] { return MFLB.Stored() && report.suits(MFLB.Process); })
            .onAccepted([this, &report] { previewLabel(ctx, report); });
    }

    bool slitting() const { return MFLB.Process == Process::Slitting; }
    bool showsRange() const { return subject_.ofLine && slitting(); }

    bool Init() override {
        if (subject_.ofLine)
            readLabelOfLine();
        else if (!readLabelOfRoll())
            return false;
        // Both calls depend on the process, so they come after the label has been read or primed.
        placeNumber();
        showLastCut();
        // The lookup takes 1 as filtering by order and any other value as filtering by request.
        Glo.FilterOrder = 1;
        return true;
    }

    bool readLabelOfRoll() {
        if (!MFLB.TryFetchWhere("NoRollJadi = ?", subject_.rollNo)) {
            tell(warning("There is no such label.|A new label is made from its machine usage line."));
            return false;
        }
        // A deletion is left to the base class, whose result is passed on; for other requests the
        // fetched label is enough.
        return request != Request::Delete || UpdateForm::Init();
    }

    void readLabelOfLine() {
        // The line's own label is the first in key order; those slit from it follow.
        if (!MFLB.TryFetchWhere("SiteID = ? and Sys = ? and LineNo = ?", subject_.site, subject_.sys, subject_.lineNo))
            primeLabel();
        else if (slitting())
            lastPart_ = lastSlitPartOfLine(ctx, MFLB);
    }

    // An order or line that cannot be found is replaced by an empty record, so the label starts
    // with blanks instead of failing.
    void primeLabel() {
        const auto order = MFOH2.FindWhere("TrNo = ?", subject_.orderNo).value_or(record::MF_OrderHdr{});
        pegNo_ = order.PegNo;
        operNo_ = MCD.Find(subject_.site, subject_.sys, subject_.lineNo).value_or(record::MF_MCHTransDtl{}).OperNo;
        choice_ = processChoiceOf(ctx, subject_.orderNo);

        MFLB.SiteID = subject_.site;
        MFLB.Sys = subject_.sys;
        MFLB.LineNo = subject_.lineNo;
        MFLB.PeriodID = GLO.CurrentPeriod;
        MFLB.EntityID = GLO.CurrentEntityID;
        MFLB.OrderNo = subject_.orderNo;
        MFLB.RequestNo = MFLB.PREFIX = firstCharacters(order.TrManualRef2, kRequestWidth);
        MFLB.ItemID = order.ItemID;
        MFLB.UnitID = firstCharacters(order.UnitID, kUnitWidth);
        MFLB.Process = choice_.preset;
        // Needs OrderNo and Process to be set already, since the last lane is looked up by order.
        applyProcess();

        if (!viewOnly())
            setCaption("Record Will Be Added");
        // The selection goes to the source roll when there is a single possible process, otherwise
        // to the process choice.
        setDefaultButton(apply_);
        (choice_.first == choice_.last ? source_.entry : process_).select();
    }

    // Runs for the preset process and again whenever the user picks another. Glo.Process must
    // follow, because the source roll lookup limits its rows by it.
    void applyProcess() {
        Glo.Process = MFLB.Process;
        if (slitting()) {
            from_.row = "A";
            to_.row = lastLaneOf(ctx, MFLB.OrderNo);
        }
        placeNumber();
    }

    /// Only a slitting run has a first and a last number; any other roll's number stands where the last would.
    void placeNumber() { ownNumber_.prompt(showsRange() ? "Roll Jadi (Awal):" : "Roll Jadi (Akhir):"); }

    // Copies the source roll's number parts and remark into the label, replacing a remark already
    // typed. If the roll is not found the label is left alone, but the last cut is still looked up
    // again.
    void takeSourceRoll() {
        if (const auto roll = vMFLB.Find(MFLB.NoRollAsal)) {
            inheritNumber(MFLB, *roll);
            lastPart_ = roll->NoSlt;
            MFLB.Remark = roll->Remark;
        }
        showLastCut();
    }

    void showLastCut() {
        if (!slitting())
            return;
        lastCut_ = lastCutOfSourceRoll(ctx, MFLB);
        lastCutGroup_.show();
    }

    // Checks run from the number to the range to the quantity, and the first failure selects the
    // entry to correct. Cuts 5 to 3 send the user back to the last cut, while 4 to 4 is accepted
    // as a single cut.
    void pressApply() {
        MFLB.NoRollJadi = rollNumberOf(MFLB);
        if (refuseTakenNumber())
            return;
        if (slitting() && from_.cut > to_.cut)
            return toCut_.select();
        if (MFLB.QtyResult == 0)
            return quantity_.select();

        try {
            // The insert and the slitting procedure share one transaction, so a failure in the
            // second does not leave the first label behind alone.
            db.atomically([this] { storeLabels(); });
        } catch (const SqlError& error) {
            // Another user may have stored the number since it was checked.
            if (error.duplicateKey() && refuseTakenNumber())
                return;
            throw;
        }
        setCaption("Record Will Be Changed");
        setDefaultButton(ok);
        ok.select();
    }

    // Returns true when the number is taken, after telling the user and selecting the part that
    // the current process adds.
    bool refuseTakenNumber() {
        if (!rollNumberTaken(ctx, MFLB.NoRollJadi))
            return false;
        tell({"Finished Roll No. '" + MFLB.NoRollJadi + "' already exist", "Information", MessageIcon::Information});
        // The process counted from Printing is the index into parts_, so Printing gives 0. Without
        // a process there is no part to select.
        if (MFLB.Process != Process::None)
            parts_.at(MFLB.Process - Process::Printing)->select();
        return true;
    }

    void storeLabels() {
        MFLB.Insert();
        if (!slitting())
            return;
        // The label must be inserted before this call. The result becomes the last roll's slitting
        // part, and the label is then read again in case the procedure changed its row.
        lastPart_ = sql.call("MF_LbSlitting", MFLB.SiteID, MFLB.Sys, MFLB.LineNo, from_.row, to_.row, from_.cut,
                             to_.cut, 1, lastPart_)
                        .text();
        MFLB.Reread();
    }

    // OK is hidden until Apply has stored the label, so there is a row to update.
    bool TakeCompleted() override {
        MFLB.Update();
        return true;
    }

    bool HasUnsavedEntries() const override { return edited() && MFLB.Changed(); }

    /// A label that Apply has stored may already be on its roll, so it stays whatever becomes of the form.
    void Kill() override { MFLB.Revert(); }

    const Subject subject_;
    // Filled by primeLabel for the source roll lookup, which a stored label does not need because
    // its source entry is disabled.
    std::string pegNo_;
    int operNo_ = 0;
    ProcessChoice choice_;
    SlitPosition from_;
    SlitPosition to_;
    /// The slitting part of the last roll of a run.
    std::string lastPart_;
    int lastCut_ = 0;

    RightsMask rights_{*this, rights::FPrintLabel};
    Control& process_ = radios("LOC:PROCESS", MFLB.Process,
                               {{"Printing", Process::Printing},
                                {"SW/TD", Process::SwTd},
                                {"Coating", Process::Coating},
                                {"Slitting", Process::Slitting},
                                {"Bag Making", Process::BagMaking}});
    CodeField& source_ = make<CodeField>(entry(MFLB.NoRollAsal), "LOOKUP:ROLLASAL", vMFLB.NoRollJadi,
                                         [this] { SELECTNOROLLJADI(pegNo_, operNo_); });
    // Kept as a member so that pressApply can select it. It refers to to_ and lastPart_, which
    // must therefore be declared above it.
    Control& toCut_ = rangeEntry("LOC:PT2", to_.cut, "n4", to_, lastPart_);
    Control& ownNumber_ = row();
    /// In the order of the process steps that add them.
    const std::array<Control*, 5> parts_{&entry(MFLB.NoPrt).tip("Printing"), &entry(MFLB.NOSW).tip("SW/TD"),
                                         &entry(MFLB.NOCOA).tip("Coating"), &entry(MFLB.NoSlt).tip("Slitting"),
                                         &entry(MFLB.NOBAG).tip("Bag Making")};
    Control& quantity_ = entry(MFLB.QtyResult, "n16.4");
    Control& lastCutGroup_ = group("Potongan Terakhir :");
    Control& apply_ = button("APPLY", "&Apply", Icon::Ok).enable(!viewOnly());
};

} // namespace

void FPRINTLABEL(int mode, const std::string& orderNo, const std::string& site, int sys, int lineNo,
                 const std::string& noRollJadi) {
    runProcedure([&](Context& ctx) {
        // Whether there is a label to add is for the form to find out, not for its caller to say.
        if (ctx.GLOBALREQUEST != Request::View && ctx.GLOBALREQUEST != Request::Delete)
            ctx.GLOBALREQUEST = Request::Change;
        LabelForm(ctx, {mode == kModeOfLine, orderNo, site, sys, lineNo, noRollJadi}).Run();
    });
}

} // namespace korva
