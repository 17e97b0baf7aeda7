#include "korva/inspection.h"

#include "common/codes.h"
#include "common/inventory_form.h"
#include "inspection_kind.h"

namespace korva {
namespace {

Verdict noOrderClosed(const Document& inspection) {
    if (inspection.ctx.sql.exists("select from MF_OrderHdr where TrNo in (select ROTNo from INTransDtl where ?) "
                                  "and TransCode = ? and Void_ = 0 and Status >= ?",
                                  inspection.key(), MfTransCode::ProductionOrder, OrderStatus::Closed))
        return Message{
            "One or more Production Order used by this transaction has been closed.|Please reopen it first !",
            "Warning !", MessageIcon::Exclamation};
    return {};
}

/// The date is the one extra field that does not bring up an inspection's tab by itself.
bool captionsMoreThanDate(const record::QZSetup& setup) {
    return !(setup.Hdr1Name.empty() && setup.Hdr2Name.empty() && setup.Hdr3Name.empty() && setup.Hdr4Name.empty() &&
             setup.Hdr5Name.empty());
}

HeaderKind inspection(Context& ctx) {
    return {
        .name = "FInspectionReceive",
        .caption = "Update Inspection",
        .captionLead = "Inspection - ",
        .rights = rights::FInspectionReceive,
        .document = Document::inventory(ctx, kInspectionKind),
        .typeFilter = Sql("QZT.TransCode = ? and QZT.UseMF = 1", TransCode::Issue),
        .lineForm = FINSPECTIONRECEIVEDTL,
        .approval = {.approve = {.checks = {refusedByRules(ApprovalWay::Form), approversTurn}},
                     .unapprove = {.checks = {noOrderClosed,
                                              unapproversTurn("Access denied !|Another group must unapprove first.")}},
                     .trail = {"MF", "Inspection Inspection Receive FG/Product"}},
        .immediate = {.checks = {refusedByRules(ApprovalWay::Immediate), approversTurn}}};
}

/// An inspection names no order of its own: each line does. So its lines open as soon as it has a type and a rate.
class InspectionForm : public InventoryForm {
public:
    explicit InspectionForm(Context& ctx) : InventoryForm(ctx, inspection(ctx)) {
        type.onAccepted([this] { applyType(); });
        // Only a newly found exchange rate opens the entity, and coming back to the window closes it again.
        reach({Step::Entity}, false);
        on(Input::Action::Activated, [this] { reach({Step::Entity}, false); });
        lines.SetView(from(INT2).where("INT2.TransCode = ?", TransCode::Issue),
                      withCostColumns({{"Receipt No", INT2.OrderNo, 60},
                                       {"Order No", INT2.ROTNo, 60},
                                       {"Item ID", INT2.ItemID, 70},
                                       {"Description", INT2.Description, 130},
                                       {"Qty Reject", INT2.QT, 55},
                                       {"Unit ID", INT2.UnitID, 32}},
                                      "n19.2"));

        Control& extraFields = extraFieldsPage();
        layout(tabs(page("&ID", form(dateAndTime(), type, number, manualRef, otherRef)), exchangeRatePage(),
                    headerNotePage(), footerNotePage(), extraFields, approvalPage)
                   .named("CURRENTTAB"),
               row(entityRow, stretch()), lines, row(lineButtons.row, stretch()), bottomRow());

        rules.shown(extraFields, {noExtraFieldCaptioned(),
                                  {[this](const HeaderState&) { return !captionsMoreThanDate(QZS); },
                                   "Of the inspection's extra fields only the date has a caption, and it needs no tab "
                                   "of its own."}});

        HeaderRules::Row approve = approvalReasons();
        approve.push_back({[](const HeaderState& s) { return !s.periodOpen; }, "The period is closed for approval."});
        rules.enabled(approvalPage.button(), std::move(approve));
    }

private:
    void PrimeFields() override {
        InventoryForm::PrimeFields();
        INT4.TransCode = TransCode::Issue;
        INT4.Mf = MfMark::Inspection;
    }

    bool Init() override {
        if (!InventoryForm::Init())
            return false;
        GLO.TransCode = TransCode::Issue;
        startsWithOwnType_ = inserting() && QZTU.Find(INT4.TrType, GLO.CurrentLogin);
        if (startsWithOwnType_)
            openLines();
        if (inserting() || !warehouseShowsPrices()) {
            lines.SetColumnWidth(INT2.UnitPrice, 0);
            lines.SetColumnWidth(INT2.Taxable, 0);
        }
        return true;
    }

    bool typeChosen() const override { return startsWithOwnType_; }
    bool wantsNumber() const override { return newAndUnnumbered(); }

    void rateSettled(RateSource source) override {
        if (source != RateSource::Type)
            return;
        storeHeader();
        openLines();
    }

    /// Only the entity waits for a rate: with the default type, the lines open again whatever the period's rate.
    void ratePeriodTyped() override {
        if (standardRate != 0)
            reach({Step::Entity});
        if (startsWithOwnType_)
            openLines();
    }

    /// A new inspection whose default type is one that the login may use.
    bool startsWithOwnType_ = false;
};

} // namespace

void FINSPECTIONRECEIVE() {
    runWindow<InspectionForm>();
}

} // namespace korva
