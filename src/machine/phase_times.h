#pragma once

#include "common/calendar.h"
#include "platform/ui/window.h"

#include <array>

namespace korva::machine {

/// The start of the line in MCD, and its setup, production and wait phases. Either their minutes are typed or, where
/// the plant prefers it, their finishes; the working calendar gives the other.
class PhaseTimes : public Control, private Buffers {
public:
    explicit PhaseTimes(Window& window);

    /// A new line starts where the document's work so far ends, or else now.
    void startNewLine();
    /// Keeps the times as they are: they can no longer be typed, and the calendar is not asked again.
    void freeze() { readOnly(frozen_ = true); }
    /// An activity has only the one duration.
    void showFor(int lineType);
    /// Checks the start that the line opens with, and brings its finishes up to date.
    void open();
    /// Has the calendar work out every finish. A phase to which it gives no finish loses its minutes.
    void recompute();

    Decimal totalMinutes() const { return MCD.SetupTime + MCD.ProdTime + MCD.WaitTime; }
    /// Whether the line has its start. If not, says so and goes there.
    bool insistOnStart();
    void selectSetupFinish() { phases_[Setup].finishDateEntry.select(); }

private:
    enum { Setup, Production, Wait };

    struct Phase {
        Phase(Window& window, const char* name, Decimal& minutes, Date& finishDate, Time& finishTime,
              const char* tooEarly);

        Moment finish() const { return {finishDate, finishTime}; }
        void setFinish(const Moment& moment);

        Decimal& minutes;
        Date& finishDate;
        Time& finishTime;
        const char* tooEarly;
        /// The finish that goes with the minutes, to which a refused one returns.
        Moment settled;

        Control& minutesEntry;
        Control& finishDateEntry;
        Control& finishTimeEntry;
        Control& row;
    };

    void load() override;

    void takeStartDate();
    void takeStartTime();
    void takeMinutes(Phase& phase);
    void takeFinish(size_t index, Control& typed);
    void askCalendar();

    Moment start() const { return {MCD.Start_MCH_DATE, MCD.Start_MCH_TIME}; }

    Context& ctx_;
    bool frozen_ = false;
    bool activity_ = false;
    bool finishesTyped_ = false;
    bool setupHidden_ = false;
    bool waitHidden_ = false;
    Date acceptedStart_;

    Control& startDate_;
    Control& startTime_;
    std::array<Phase, 3> phases_;
};

} // namespace korva::machine
