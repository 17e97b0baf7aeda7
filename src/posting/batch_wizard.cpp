/*
 * Runs the steps of one BatchDirection as a wizard window. The first page fills choice_ with
 * dates, entities and a batch; each later page adds its transaction types, runs one step and
 * reports what was done and what failed. All pages are built up front in the order of the steps,
 * and moveOn goes through them until it closes the window. StepPage keeps what belongs to one
 * page, whereas choice_ is shared, so a page copies its types there right before it runs.
 */
#include "batch_steps.h"
#include "common/ledger_batches.h"
#include "common/period.h"
#include "korva/posting.h"
#include "platform/beldu/beldu.h"
#include "platform/ui/file_drop.h"
#include "platform/ui/window_manager.h"
#include "progress_line.h"

#include <deque>
#include <fmt/core.h>

namespace korva {
namespace {

/// The same on every page, so that the window keeps its size.
constexpr int kListWidth = 28;

/// A first page for the ranges, then a page for each step. It only moves forward, and each step runs at most once.
class BatchWizard : public WindowManager {
public:
    BatchWizard(Context& ctx, const BatchDirection& direction)
        : WindowManager(ctx, direction.procedure, direction.caption), direction_(direction) {
        fromDate_.prompt("From Date:").onAccepted([this] { takeFromDate(); });
        toDate_.onAccepted([this] { takeToDate(); });
        // The To list starts at the chosen From entity, so it has to be read again when that
        // changes.
        fromEntity_.prompt("From Entity:").onAccepted([this] { toEntity_.ResetQueue(); });
        Control& next = okButton("OKBUTTON", "&Next").icon(Icon::None).onAccepted([this] { leaveFirstPage(); });

        // All pages lend their size to the one in front, so that the wizard keeps one size throughout.
        pages_.push_back(&page(direction.firstTab,
                               form(range(fromDate_, toDate_), range(fromEntity_, toEntity_),
                                    batch_.DefaultFill().width(kListWidth).prompt("New &Batch ID:")),
                               stretch(), row(stretch(), next))
                              .keepRoom());
        // Page 0 holds the ranges, so step i has its page at pages_[i + 1] but its StepPage at
        // stepPages_[i]. moveOn relies on this shift.
        for (const BatchStep& step : direction.steps)
            pages_.push_back(&pageOf(step).hide().keepRoom());

        layout(container(Kind::Tabs, pages_).named("SHEET"), progress_,
               row(stretch(), cancelButton("CANCELBUTTON", "&Close", Icon::Exit)));
    }

private:
    struct StepPage {
        std::string fromType;
        std::string toType;
        /// The documents that the step left, a line each with the reason.
        std::string failures;
        Control* fromList = nullptr;
        Control* toList = nullptr;
        Control* action = nullptr;
        bool done = false;
    };

    bool Init() override {
        const Period period = currentPeriod(ctx);
        choice_.fromDate = period.StartDate;
        choice_.toDate = period.EndDate;
        return true;
    }

    Sql entitiesFrom(const std::string& first) const {
        return Sql("select EntityID, Description from DBA.QZENTITY where EntityID between ? and ? order by EntityID",
                   first, GLO.Entity2);
    }

    Control& range(Control& first, Control& last) {
        return row(first.width(kListWidth), last.prompt("to").width(kListWidth));
    }

    // The step must be the element of direction_.steps itself. A copy would fail the address
    // comparison that finds the last page, and would be gone by the time a handler uses it.
    Control& pageOf(const BatchStep& step) {
        StepPage& own = stepPages_.emplace_back();
        const bool last = &step == &direction_.steps.back();
        const std::string name = step.documents.name;

        const auto types = [this, &step] { return typesOnOffer(step.documents, GLO.CurrentLogin); };
        own.fromList = &make<FileDropClass>("LOC:TRTYPE" + name + "1", own.fromType, types);
        own.toList = &make<FileDropClass>("LOC:TRTYPE" + name + "2", own.toType, types);
        // One button does two jobs: a press runs the step if both types are chosen, and once done
        // is set the next press moves on.
        own.action = &button(step.button, direction_.action).onAccepted([this, &step, &own, last] {
            if (own.done)
                moveOn();
            else if (takeTypes(own))
                runStep(step, own, last ? "&Finish" : "&Next");
        });

        // The last page gets no Skip, as no page follows it; Close leaves it without a run.
        std::vector<Control*> buttons{&stretch(), own.action};
        if (!last)
            buttons.push_back(
                &button("SKIPPOST" + name, "&Skip").shownWhen([&own] { return !own.done; }).onAccepted([this] {
                    moveOn();
                }));
        // Read-only, but Tab and its letter reach it, so that the clerk can scroll it and copy the numbers.
        Control& failures = memo(own.failures).named("FAILED" + name).readOnly().prompt("Fai&led:");
        return page(step.documents.title, form(range(own.fromList->prompt("Transaction Type:"), *own.toList), failures),
                    container(Kind::Row, buttons));
    }

    // Without a current period any date passes. Otherwise a date outside it is replaced by its
    // start: in a period from 1 to 31 March, 28 February becomes 1 March.
    void takeFromDate() {
        const Period period = currentPeriod(ctx);
        if (!period.exists || choice_.fromDate.within(period.StartDate, period.EndDate))
            return;
        tell(warning(
            fmt::format("From Date must be between {} and {}", period.StartDate.shown(), period.EndDate.shown())));
        choice_.fromDate = period.StartDate;
        fromDate_.select();
    }

    // The lower limit is the chosen From Date, not the start of the period: with From at 10 March,
    // a To of 5 March is turned into the period's end.
    void takeToDate() {
        const Period period = currentPeriod(ctx);
        if (!period.exists || choice_.toDate.within(choice_.fromDate, period.EndDate))
            return;
        tell(warning(
            fmt::format("To Date must be between {} and {}", choice_.fromDate.shown(), period.EndDate.shown())));
        choice_.toDate = period.EndDate;
        toDate_.select();
    }

    // Checks both dates again, against the period as it stands now, and goes to the first field
    // that does not fit. A batch choice below 0 means that no row is selected.
    void leaveFirstPage() {
        const Period period = currentPeriod(ctx);
        for (Control* date : {&fromDate_, &toDate_}) {
            if (period.exists && !date->binding().get().date().within(period.StartDate, period.EndDate)) {
                tell(warning(fmt::format("Date must be in {} until {} for this period", period.StartDate.shown(),
                                         period.EndDate.shown())));
                return date->select();
            }
        }
        if (batch_.choice() < 0)
            return batch_.select();
        moveOn();
    }

    void moveOn() {
        progress_.say("");
        // Five steps make six pages, so moving on from page 5 closes the window.
        if (page_ + 1 == pages_.size())
            return close();
        // This has to come before page_ is raised: the old value is the index of the step about to
        // be shown, so leaving page 0 picks the button of step 0.
        setDefaultButton(*stepPages_[page_].action);
        pages_[page_]->hide();
        pages_[++page_]->show().select();
    }

    // Overwrites the types of the step before. Both the counts and the call read them from
    // choice_, so this has to succeed before runStep.
    bool takeTypes(const StepPage& own) {
        for (Control* list : {own.fromList, own.toList}) {
            if (list->choice() < 0) {
                list->select();
                return false;
            }
        }
        choice_.fromType = own.fromType;
        choice_.toType = own.toType;
        return true;
    }

    void runStep(const BatchStep& step, StepPage& own, const char* onward) {
        const auto waiting = [&](bool approved) {
            return sql.integer(countWaiting(direction_, step, choice_, approved));
        };
        // Both counts are taken before the call. With 12 approved and 3 unapproved documents, and
        // 2 approved ones still waiting afterwards, the message reports 12 - 2 = 10 done and 3 + 2
        // = 5 failed.
        const int before = waiting(true);
        const int unapproved = step.reportsUnapproved ? waiting(false) : 0;

        // From here on the button moves on. An exception in the counts above would leave done
        // false, and the step could still be run.
        own.done = true;
        // A refused call has been shown; the counts below tell what it left, and the step is over all the same.
        const bool called = progress_.during(direction_.waitText, [&] { db.run(callOf(direction_, step, choice_)); });
        attempt(ctx, [&] {
            const int after = waiting(true);
            tell({fmt::format(fmt::runtime(direction_.summary), before - after, unapproved + after),
                  direction_.summaryCaption, MessageIcon::Information});
        });
        // What the last call left behind, unless it was refused: then it recorded nothing.
        if (called)
            attempt(ctx, [&] { own.failures = failuresOfLastBatch(); });
        SETCOUNTWINDOW(0);
        // Has to follow during(), which empties the line as it ends.
        progress_.say(step.finishText);
        own.action->text(onward);
    }

    // Puts one message on a line, with no line break after the last; without failures the text is
    // empty.
    std::string failuresOfLastBatch() {
        const Rows failed = db.run("select Message from DBA.BatchFailures()");
        std::string lines;
        for (int row = 0; row < failed.size(); ++row)
            lines += (row > 0 ? "\n" : "") + failed.at(row).text();
        return lines;
    }

    const BatchDirection& direction_;
    const CountedWindow counted_;
    // Stands before the controls because members are initialized in the order of declaration, and
    // the controls are bound to its fields.
    BatchChoice choice_{.fromEntity = GLO.Entity1, .toEntity = GLO.Entity2, .login = GLO.CurrentLogin};
    std::deque<StepPage> stepPages_; ///< Their controls refer to them, so they must not move.
    std::vector<Control*> pages_;
    size_t page_ = 0;

    Control& fromDate_ = entry("DATE1", choice_.fromDate, "d6-");
    Control& toDate_ = entry("DATE2", choice_.toDate, "d6-");
    FileDropClass& fromEntity_ =
        make<FileDropClass>("LOC:ENTITY1", choice_.fromEntity, [this] { return entitiesFrom(GLO.Entity1); });
    FileDropClass& toEntity_ =
        make<FileDropClass>("LOC:ENTITY2", choice_.toEntity, [this] { return entitiesFrom(choice_.fromEntity); });
    FileDropClass& batch_ =
        make<FileDropClass>("LOC:BATCH", choice_.batch, [this] { return batchesOf(GLO.CurrentLogin); });
    ProgressLine& progress_ = make<ProgressLine>();
};

} // namespace

void MF_BatchPost() {
    runWindow<BatchWizard>(kPosting);
}

void MF_BatchUnpost() {
    runWindow<BatchWizard>(kUnposting);
}

} // namespace korva
