#include "common/rights_mask.h"
#include "korva/entry.h"
#include "korva/posting.h"
#include "platform/beldu/beldu.h"
#include "platform/ui/zubsql1.h"

namespace korva {
namespace {

/// The current period's allocation. Post and Unpost act on all of it, whichever row is highlighted.
class VarianceBrowse : public WindowManager {
public:
    explicit VarianceBrowse(Context& ctx) : WindowManager(ctx, "TOrderVarAllocationPrePost", "Variance Allocation") {
        auto& locator = make<Locator>();
        list_
            .SetView(from(MF_OVAP)
                         .join(GLC7, "GLC7.COAID = MF_OVAP.CrAcc")
                         .join(GLC, "GLC.COAID = MF_OVAP.DbAcc")
                         .where("MF_OVAP.PeriodID = ?", GLO.CurrentPeriod),
                     {{"P", MF_OVAP.Posted, 10, Icon::Tick},
                      {"PeriodID", MF_OVAP.PeriodID, 26, "n-14"},
                      {"Credit Account", GLC7.LongDesc, 100},
                      {"Debit Account", GLC.LongDesc, 100},
                      {"Credit Remarks", MF_OVAP.RemarksCr, 80},
                      {"Debit Remarks", MF_OVAP.RemarksDb, 80},
                      {"Variance Allocate", MF_OVAP.UseVar, 100, "n-25.4"}})
            .InitLocator(locator)
            .OnNewSelection([this] { readState(); })
            .OnOpen([&ctx] { ctx.call(Request::Change, TOrderVarAllocationPrePostDtl); })
            .tip("Enter or a double click lists the orders behind a row.");

        Control& post = button("POST", "&Post")
                            .shownWhen([this] { return state_ != State::Posted; })
                            .enabledWhen([this] { return state_ != State::Gone; })
                            .onAccepted([this] { postPeriod(); });
        Control& unpost = button("UNPOST", "&Unpost")
                              .shownWhen([this] { return state_ == State::Posted || state_ == State::NoRow; })
                              .onAccepted([this] { unpostPeriod(); });

        layout(row(locator, stretch()), list_,
               row(row(post, unpost).shownWhen(rights_.granted("Post/Unpost")), stretch(),
                   cancelButton("EXIT", "E&xit", Icon::Exit)));
        list_.select();
    }

private:
    /// What the table says about the highlighted row. It is gone when the allocation is run again even as the list
    /// is read anew.
    /// Until the user takes a row, both buttons are offered.
    enum class State { NoRow, Gone, Unposted, Posted };

    bool Init() override {
        journalType_ = GETCONFIG(ctx, "MF_VarJournalType");
        return true;
    }

    /// The row that the list highlights as it opens has not been taken yet.
    void Open() override { opened_ = true; }

    void readState() {
        if (!opened_)
            return;
        if (!list_.HasRows())
            state_ = State::NoRow;
        else if (const auto row = MF_OVAP.Find(MF_OVAP.PeriodID, MF_OVAP.CrAcc, MF_OVAP.DbAcc, MF_OVAP.Type_))
            state_ = row->Posted == 1 ? State::Posted : State::Unposted;
        else if (rereading_)
            state_ = State::Gone;
        else
            showWhatRemains();
    }

    /// A run of the allocation from the menu drops the rows it no longer makes. A dropped row offers neither Post
    /// nor Unpost, so the list is read again at once and takes the row that now stands in its place.
    void showWhatRemains() {
        rereading_ = true;
        const struct Done {
            bool& rereading;
            ~Done() { rereading = false; }
        } done{rereading_};
        list_.ResetQueue();
    }

    void postPeriod() {
        if (trimmed(journalType_).empty())
            return tell({"Journal Type for Order Variance Allocation not be set", "Warning", MessageIcon::Exclamation});
        MF_POST("", 0, "VAR");
        showStoredState();
    }

    void unpostPeriod() {
        attempt(ctx, [this] { sql.call("MF_VarAllocationUnPost", GLO.CurrentPeriod); });
        showStoredState();
    }

    void showStoredState() {
        list_.ResetQueue();
        list_.select();
    }

    const RightsMask rights_{*this, rights::VarianceAllocation};
    std::string journalType_;
    State state_ = State::NoRow;
    bool opened_ = false;
    bool rereading_ = false;
    ZUBSQL1& list_ = make<ZUBSQL1>("LIST");
};

class VarianceOrderList : public WindowManager {
public:
    explicit VarianceOrderList(Context& ctx)
        : WindowManager(ctx, "TOrderVarAllocationPrePostDtl", "Detail Variance Allocation") {
        auto& locator = make<Locator>();
        auto& list = make<ZUBSQL1>("LIST");
        list.SetView(from(MF_OVAPD)
                         .join(MFOH2, "MFOH2.TrNo = MF_OVAPD.TrNo")
                         .join(INI26, "INI26.ItemID = MFOH2.ItemID")
                         .where("MF_OVAPD.PeriodID = ? and MF_OVAPD.Type_ = ?", MF_OVAP.PeriodID, MF_OVAP.Type_)
                         .where("MF_OVAPD.CrAcc = ? and MF_OVAPD.DbAcc = ?", MF_OVAP.CrAcc, MF_OVAP.DbAcc),
                     {{"Order No", MF_OVAPD.TrNo, 60},
                      {"Manual Ref.", MFOH2.TrManualRef, 65},
                      {"Other Ref.", MFOH2.TrManualRef2, 65},
                      {"Item ID", MFOH2.ItemID, 80},
                      {"Description", INI26.Description, 140},
                      {"Variance Allocate", MF_OVAPD.UseVar, 100, "n-25.4"}})
            .InitLocator(locator);

        layout(row(locator, stretch()), list, row(stretch(), cancelButton("EXIT", "Exit", Icon::Exit)));
        list.select();
    }

private:
    /// Whatever the request, the locator has to take input.
    bool viewOnly() const override { return false; }
};

} // namespace

void TOrderVarAllocationPrePost() {
    runWindow<VarianceBrowse>();
}

void TOrderVarAllocationPrePostDtl() {
    runWindow<VarianceOrderList>();
}

} // namespace korva
