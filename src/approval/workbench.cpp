#include "common/codes.h"
#include "desk.h"
#include "korva/approval.h"
#include "platform/beldu/beldu.h"

namespace korva {
namespace {

class Workbench : public WindowManager {
public:
    explicit Workbench(Context& ctx) : WindowManager(ctx, "TPendingApproval", "Pending Transaction Approval for User") {
        Desk& inventory = makeInventoryDesk(bench_, inventoryKind_);
        kinds_ = {
            {"TAB:INTRANSFER", "&Transfer", &inventory, {TransCode::Transfer, 0}},
            {"TAB:INRETURN", "&Return", &inventory, {TransCode::Transfer, 1}},
            {"TAB:INRECEIPT", "Re&ceipt", &inventory, {TransCode::Receipt, 0}},
            {"TAB:INISSUE", "Iss&ue", &inventory, {TransCode::Issue, 0}},
            {"TAB:PR", "Production Re&quest", &makeRequestDesk(bench_)},
            {"TAB:PO", "Production Or&der", &makeOrderDesk(bench_)},
            {"TAB:HA", "H&our Accounting", &makeHoursDesk(bench_)},
            {"TAB:MCH", "&Machine Used", &makeMachineUsageDesk(bench_)},
            {"TAB:INS", "I&nspection Sheet", &makeSheetDesk(bench_)},
        };

        // The kinds' letters are fixed, so that they do not wander as the pages are visited, and none is a letter of a
        // desk's own pages and buttons: the kinds are in sight over every desk.
        // The pages are empty, since four of them share a desk.
        std::vector<Control*> pages;
        std::vector<Control*> desks;
        for (const KindTab& kind : kinds_) {
            pages.push_back(&page(kind.caption).named(kind.name));
            if (desks.empty() || desks.back() != kind.desk)
                desks.push_back(kind.desk);
        }
        sheet_.contain(pages).named("SHEET5").onAccepted([this] { showChosenKind(); });
        on(Input::Action::Activated, [this] { bench_.readPeriod(); });

        layout(row(bench_.locator, stretch()), sheet_, container(Kind::Column, desks),
               row(stretch(), cancelButton("EXIT", "Exit", Icon::Exit)));
    }

private:
    struct KindTab {
        const char* name;
        const char* caption;
        Desk* desk;
        InventoryKind inventory{};
    };

    bool Init() override {
        setCaption("Pending Transaction Approval for User : " + GLO.CurrentLogin + " / " + ds_CurrentName(ctx));
        attempt(ctx, [this] { bench_.readPeriod(); });
        showChosenKind();
        return true;
    }

    void showChosenKind() {
        const KindTab& kind = kinds_[sheet_.choice()];
        // Emptied first, so that a list which then fails to read never shows the last kind's documents under this tab.
        if (desk_ != nullptr)
            desk_->leave();
        inventoryKind_ = kind.inventory;
        desk_ = kind.desk;
        desk_->enter();
    }

    const RightsMask rights_{*this, rights::TINApproval};
    const CountedWindow counted_;
    Bench bench_{*this, rights_, make<Locator>()};
    Control& sheet_ = tabs();
    std::vector<KindTab> kinds_;
    InventoryKind inventoryKind_{};
    Desk* desk_ = nullptr;
};

} // namespace

void TPendingApproval() {
    runWindow<Workbench>();
}

} // namespace korva
