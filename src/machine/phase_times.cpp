/*
 * Keeps the start, the durations and the finishes of the line in MCD in step with each other. The
 * input handlers check what was typed and, once it is accepted, end in recompute, which derives
 * the finishes from the start and the minutes. Typed finishes are first turned into minutes, so
 * the minutes are what counts in both modes. The phases hold references into the record, so a
 * change shows there at once.
 */
#include "phase_times.h"

#include "common/codes.h"
#include "common/period.h"
#include "messages.h"
#include "platform/beldu/beldu.h"

namespace korva::machine {
namespace {

/// A shift that began in the period before may still be reported, for as long as that period is open.
Date earliestStart(Context& ctx, int period) {
    const Period before = periodOf(ctx, period - 1);
    return before.exists && before.open() ? before.StartDate : periodOf(ctx, period).StartDate;
}

/// A line can start no later than the last period that has been opened, since it has no rates after that.
Date latestStart(Context& ctx) {
    return ctx.sql.value("select max(EndDate) from QZPeriod").date();
}

} // namespace

PhaseTimes::Phase::Phase(Window& window, const char* name, Decimal& minutes, Date& finishDate, Time& finishTime,
                         const char* tooEarly)
    : minutes(minutes), finishDate(finishDate), finishTime(finishTime), tooEarly(tooEarly),
      minutesEntry(window.entry(name, minutes, "n-13.4")), finishDateEntry(window.entry(finishDate)),
      finishTimeEntry(window.entry(finishTime, "t1")),
      row(window.row(minutesEntry, window.label("minutes"), window.stretch(), finishDateEntry, finishTimeEntry)) {}

void PhaseTimes::Phase::setFinish(const Moment& moment) {
    finishDate = moment.date;
    finishTime = moment.time;
    // Remembered with every finish set here, so that takeFinish can undo a typed one that lies too
    // early.
    settled = moment;
}

PhaseTimes::PhaseTimes(Window& window)
    : Control(window, Kind::Form), Buffers(window.ctx), ctx_(window.ctx), startDate_(window.entry(MCD.Start_MCH_DATE)),
      startTime_(window.entry(MCD.Start_MCH_TIME, "t1")),
      phases_{{{window, "LOC:SETUP", MCD.SetupTime, MCD.Finish_Setup_DATE, MCD.Finish_Setup_TIME,
                "Setup finish Date and Time must be greater than or equal to Start Date and Time"},
               {window, "LOC:PROD", MCD.ProdTime, MCD.Finish_Production_DATE, MCD.Finish_Production_TIME,
                "Production finish Date and Time must be greater than or equal to "
                "(Start Date and Time or Setup Finish Date and Time)"},
               {window, "LOC:WAITTIME", MCD.WaitTime, MCD.Finish_Wait_DATE, MCD.Finish_Wait_TIME,
                "Wait finish Date and Time must be greater than or equal to "
                "(Start Date and Time or Setup/production Finish Date and Time)"}}} {
    startDate_.prompt("&Start :").onAccepted([this] { takeStartDate(); });
    startTime_.onAccepted([this] { takeStartTime(); });
    for (size_t index = 0; index < phases_.size(); ++index) {
        Phase& phase = phases_[index];
        // A condition rather than a fixed setting, because load has yet to read the switch when
        // the form is built.
        phase.minutesEntry.readOnlyWhen([this] { return finishesTyped_; });
        phase.minutesEntry.onAccepted([this, &phase] { takeMinutes(phase); });
        for (Control* part : {&phase.finishDateEntry, &phase.finishTimeEntry}) {
            part->readOnlyWhen([this] { return !finishesTyped_; });
            part->onAccepted([this, index, part] { takeFinish(index, *part); });
        }
    }

    auto& [setup, production, wait] = phases_;
    setup.minutesEntry.prompt("Set&up Time :");
    setup.finishDateEntry.prompt("Finish Setup:");
    setup.row.shownWhen([this] { return !activity_ && !setupHidden_; });
    wait.minutesEntry.prompt("&Wait Time :");
    wait.finishDateEntry.prompt("Finish Wait:");
    wait.row.shownWhen([this] { return !activity_ && !waitHidden_; });

    Control& finish = window.row(window.output("LOC:ENDDATE", MCD.Finish_MCH_DATE).bold(),
                                 window.output("LOC:ENDTIME", MCD.Finish_MCH_TIME, "t1").bold());
    contain({&window.row(startDate_, startTime_), &setup.row, &production.row, &wait.row, &finish.prompt("Finish :")});
}

void PhaseTimes::load() {
    finishesTyped_ = GETCONFIG(ctx_, "MF_FinishInsteadDuration", "0") == "1";
    setupHidden_ = GETCONFIG(ctx_, "MF_HideSetupTime", 0) == 1;
    waitHidden_ = GETCONFIG(ctx_, "MF_HideWaitTime", 0) == 1;
    for (Phase& phase : phases_)
        phase.settled = phase.finish();
    // A line of type 0 has no accepted start yet, so a first date that is refused falls back to a
    // blank one.
    if (MCD.Type != 0)
        acceptedStart_ = MCD.Start_MCH_DATE;
}

void PhaseTimes::startNewLine() {
    if (ctx_.sql.exists("select from MF_MCHTransDtl where SiteID = ? and Sys = ? and LineNo <> ?", MCD.SiteID, MCD.Sys,
                        MCD.LineNo)) {
        ctx_.sql.call("MF_InsStartTimeMCH", MCD.SiteID, MCD.Sys, MCD.LineNo);
        // The procedure works on the stored row, so the start it sets reaches the record only by
        // reading it again.
        MCD.Reread();
        return;
    }
    MCD.Start_MCH_DATE = Date::today();
    MCD.Start_MCH_TIME = serverTime(ctx_, Clock::ToTheSecond);
}

void PhaseTimes::showFor(int lineType) {
    activity_ = lineType == LineType::Activity;
    // An activity keeps its one duration in the production fields under other captions; the setup
    // and wait rows are hidden for it.
    phases_[Production].minutesEntry.prompt(activity_ ? "Acti&vity Time:" : "&Production Time:");
    phases_[Production].finishDateEntry.prompt(activity_ ? "Finish Activity:" : "Finish Production:");
}

void PhaseTimes::open() {
    if (!frozen_)
        startDate_.accept();
}

void PhaseTimes::takeStartDate() {
    // Both limits are inclusive. A refused date is put back and the return skips recompute, so the
    // finishes still belong to the start shown.
    if (const Date earliest = earliestStart(ctx_, MCH.PeriodID); MCD.Start_MCH_DATE < earliest) {
        MCD.Start_MCH_DATE = acceptedStart_;
        ctx_.tell({"Start Date must be greater or equal to " + earliest.shown(), "Warning", MessageIcon::Information});
        return startDate_.select();
    }
    if (const Date latest = latestStart(ctx_); MCD.Start_MCH_DATE > latest) {
        MCD.Start_MCH_DATE = acceptedStart_;
        ctx_.tell({"Start Date must be less or equal to " + latest.shown(), "Warning", MessageIcon::Information});
        return startDate_.select();
    }
    acceptedStart_ = MCD.Start_MCH_DATE;
    recompute();
}

void PhaseTimes::takeStartTime() {
    if (MCD.Start_MCH_TIME.empty())
        return startTime_.select();
    recompute();
}

void PhaseTimes::takeMinutes(Phase& phase) {
    if (phase.minutes < 0) {
        phase.minutes = 0;
        ctx_.tell(reminder("Minutes cannot be negative"));
        phase.minutesEntry.select();
    }
    if (insistOnStart())
        recompute();
}

void PhaseTimes::takeFinish(size_t index, Control& typed) {
    Phase& phase = phases_[index];
    // A phase runs from the finish of the one before it, setup from the line's start. With setup
    // finished at 08:00 and production typed as finishing at 10:30, production gets 150 minutes if
    // the calendar has no break between.
    const Moment from = index == Setup ? start() : phases_[index - 1].finish();
    if (!insistOnStart() || !phase.finish().complete() || !from.complete())
        return;

    const int minutes = workingMinutes(ctx_, MCD.OrderNo, MCD.OperNo, from, phase.finish());
    if (minutes < 0) {
        phase.setFinish(phase.settled);
        ctx_.tell(reminder(phase.tooEarly));
        return typed.select();
    }
    phase.minutes = minutes;
    // Moves the later phases along with their minutes unchanged: 30 minutes of wait after that
    // production now end at 11:00. The typed finish is itself replaced by the one the calendar
    // gives.
    recompute();
}

bool PhaseTimes::insistOnStart() {
    if (start().complete())
        return true;
    ctx_.tell(reminder("Start Date and Time not completed"));
    (MCD.Start_MCH_DATE.empty() ? startDate_ : startTime_).select();
    return false;
}

void PhaseTimes::recompute() {
    if (frozen_ || !start().complete())
        return;
    askCalendar();

    // Say the calendar ends 200 working minutes after the start, with 30 of setup, 600 of
    // production and 10 of wait. The last two get no finish and lose their minutes, the total
    // falls from 640 to 30, and the second pass gives all three phases the setup finish.
    const Decimal wanted = totalMinutes();
    for (Phase& phase : phases_)
        if (!phase.finish().complete())
            phase.minutes = 0;
    if (totalMinutes() != wanted)
        askCalendar();
}

/// Every finish is counted from the start, over the calendar of the work centre that the routing names.
void PhaseTimes::askCalendar() {
    const std::string workCenter = ctx_.sql.text("select o.WCID from MF_OrderHdr h join MF_OrderDtl o "
                                                 "using (SiteID, Sys) where h.TrNo = ? and o.OperNo = ?",
                                                 MCD.OrderNo, MCD.OperNo);
    Decimal sinceStart;
    for (Phase& phase : phases_) {
        // A running total: 30, 60 and 15 minutes ask for finishes 30, 90 and 105 minutes after the
        // start, so a phase of 0 minutes ends with the one before.
        sinceStart += phase.minutes;
        phase.setFinish(finishOfWork(ctx_, start(), sinceStart, workCenter).value_or(Moment{}));
    }
    // The wait is the last phase, so its finish is the line's, even when its row is hidden.
    MCD.Finish_MCH_DATE = MCD.Finish_Wait_DATE;
    MCD.Finish_MCH_TIME = MCD.Finish_Wait_TIME;
}

} // namespace korva::machine
