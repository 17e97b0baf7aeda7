/*
 * Edits the header of one hours document and shows its lines. The fields build on each other: an
 * accepted type or date lets the order be chosen, and an accepted order brings its project, opens
 * the lines and stores the header. Init reads the type of an existing document in the same way and
 * notes whether the window opened read-only. HAH holds the document throughout, and Glo.OrderNo
 * passes its order on to the line form.
 */
#include "common/codes.h"
#include "common/header_form.h"
#include "hours_approval.h"
#include "korva/hours.h"
#include "platform/taspo/taspo.h"
#include "platform/ui/code_field.h"

namespace korva {
namespace {

HeaderKind hoursHeader(Context& ctx) {
    return {.name = "FHoursAccounting",
            .caption = "Update Hour Accounting",
            .captionLead = "Hours Account - ",
            .rights = rights::fHoursAccounting,
            .document = Document::hours(ctx),
            .typeFilter = Sql("MFTT.TransCode = ?", MfTransCode::Hours),
            .lineForm = FHoursAccountingDtl,
            .approval = {.approve = hoursApproval(ApprovalWay::Form),
                         .unapprove = hoursUnapproval(ctx),
                         .trail = {"MF", "Hours Accounting"}},
            .immediate = immediateHoursApproval()};
}

class HoursForm : public HeaderForm {
public:
    explicit HoursForm(Context& ctx) : HeaderForm(ctx, hoursHeader(ctx)) {
        lettersAroundTheIdPage();
        // The type is compulsory on a new document only. It is read before openOrder moves the
        // form on, so that typeUsesProject_ already fits the new type.
        type.required(inserting()).onAccepted([this] {
            takeType();
            openOrder();
        });
        order_.mustExist();
        // The request number is read again on selection and on validation, so it follows the order
        // whether that was picked or typed. The validation itself refuses nothing; takeOrder does
        // that.
        order_.entry.onSelected([this] { readRequestNumber(); }).onAccepted([this] { takeOrder(); }).validWhen([this] {
            readRequestNumber();
            return true;
        });
        project_.mustExist().describedBy("LOC:PROJECTDESC", QZP2.Description).keepRoom();
        auto& labor = make<CodeField>(entry(HAH.Labor), "LOOKUP:LABOR", MFCC.CostID, SELECTCOSTCODE)
                          .mustExist()
                          .describedBy("LOC:LABORDESC", MFCC.Description);
        auto& shift = make<CodeField>(entry(HAH.Shift), "LOOKUP:SHIFT", MFT.TimeID, SELECTTIME)
                          .mustExist()
                          .describedBy("LOC:TIMEDESC", MFT.Description);
        lockWithDocument(labor, shift);
        // Approving or unapproving on the tab leaves them as the document opened.
        const HeaderRules::Unless openedReadOnly = {[this](const HeaderState&) { return openedReadOnly_; },
                                                    "The hours were read-only when the window opened."};
        const HeaderRules::Unless noType = until(Step::Source, "The order is chosen once the type or date is.");
        // The order and the project open and lock together. The project is hidden as well while
        // the type does not use one.
        rules.enabled(order_, {openedReadOnly, noType})
            .enabled(project_, {openedReadOnly, noType})
            .shown(project_,
                   {{[this](const HeaderState&) { return !typeUsesProject_; }, "The type carries no project."}});
        // The closed order is added to the reasons of the shared form, so those keep their effect
        // on the button.
        HeaderRules::Row approve = approvalReasons();
        approve.push_back(
            {[](const HeaderState& s) { return s.orderClosed; }, "The production order is closed; reopen it first."});
        rules.enabled(approvalPage.button(), std::move(approve));

        lines
            .SetView(from(HAD), {{"Period ID", HAD.PeriodID, 0},
                                 {"Oper No.", HAD.OperNo, 39},
                                 {"Machine ID", HAD.McID, 46},
                                 {"Activity ID", HAD.ActivityID, 40},
                                 {"Setup Time", HAD.SetupTime, 45, "n10.2"},
                                 {"Production Time", HAD.ProdTime, 65, "n10.2"},
                                 {"Wait Time", HAD.WaitTime, 45, "n10.2"},
                                 {"Remark", HAD.Remark, 100}})
            .ResetSortColumn(HAD.OperNo)
            .SaveBrowseFormat("SQL6");

        layout(tabs(page("&ID",
                         row(form(dateAndTime(), type, number, order_.prompt("Production &Order No:"),
                                  labor.prompt("La&bor ID:"), shift.prompt("&Shift:"), project_.prompt("Project ID:")),
                             form(manualRef, otherRef))),
                    headerNotePage(), footerNotePage(), approvalPage)
                   .named("CURRENTTAB"),
               lines, row(lineButtons.row, stretch()), bottomRow());
    }

private:
    // The transaction code is set after the base class has primed the record, so that this value
    // has the last word.
    void PrimeFields() override {
        HeaderForm::PrimeFields();
        HAH.TransCode = MfTransCode::Hours;
    }

    bool Init() override {
        if (!HeaderForm::Init())
            return false;
        // Glo.OrderNo has to be in place before a line is opened, because the line form looks up
        // its operations by it. A new document gets its preset type before takeType, so that the
        // preset is read like a chosen one. The read-only state is copied only after the base
        // class has started.
        GLO.TransCode = MfTransCode::Hours;
        Glo.OrderNo = HAH.OrderNo;
        if (inserting())
            presetType();
        takeType();
        openedReadOnly_ = readOnly;
        return true;
    }

    /// Machine usage has the same default, so it need not be a type of hours, nor one that the login may use.
    void presetType() {
        // A choice below 0 means that the preset is not in the list of types. The field is then
        // emptied, and since a new document requires a type, the user has to pick one.
        HAH.TrType = Glo.MFTrType;
        type.DefaultFill().ResetQueue();
        if (type.choice() < 0)
            HAH.TrType.clear();
    }

    // Only a UseProject of 1 shows the project field.
    void takeType() {
        readType();
        typeUsesProject_ = MFTT.UseProject == 1;
    }

    void takeDate() override { openOrder(); }

    // A document without an order gets only as far as choosing one. With an order already entered,
    // a later change of type or date opens the lines as well.
    void openOrder() {
        reach({Step::Source});
        if (!HAH.OrderNo.empty())
            openLines();
    }

    std::string orderOfDocument() const override { return HAH.OrderNo; }

    // An unchanged number stops here, so that merely passing through the field does not overwrite
    // the project or store the header again.
    void takeOrder() {
        if (!order_.entry.changed() || refusedForLines(order_.entry))
            return;
        // The order must exist, be approved and not be closed. A posted order is refused too, but
        // with a message of its own.
        const auto order = MFOH2.FindWhere("TrNo = ?", HAH.OrderNo);
        if (!order || order->Approved != 1 || order->Status == OrderStatus::Closed)
            return order_.entry.refuse();
        // Its books are closed as well, so the database would refuse every line.
        if (order->Status == OrderStatus::Posted) {
            tell(kHoursOrderClosed);
            return order_.entry.refuse();
        }

        // The project is taken over before the header is stored, so that both are saved together.
        // The refresh is needed because HAH.ProjectID was set by code and not by typing.
        Glo.OrderNo = HAH.OrderNo;
        HAH.ProjectID = order->ProjectID;
        project_.refresh();
        openLines();
        storeHeader();
    }

    /// An order quotes its request with the request's sequence number attached.
    void readRequestNumber() {
        // The join undoes that quoting: if the order quotes "PR123", the request "PR12" with
        // sequence number 3 matches and "PR12" goes into the header. Comparing TrNo alone would
        // miss it.
        HAH.TrManualRef2 = sql.text("select r.TrNo from DBA.MF_OrderHdr o "
                                    "join DBA.MF_PRTransHdr r on r.TrNo || r.SeqNo::text = o.TrManualRef2 "
                                    "where o.TrNo = ?",
                                    HAH.OrderNo);
    }

    void createApprovalRows() override { sql.call("MF_CreateHATransHdrApproval", HAH.SiteID, HAH.Sys, HAH.TrType); }

    // A provisional number is replaced only once a type is entered, because nextNumber passes the
    // type to the numbering procedure.
    bool wantsNumber() const override {
        return newAndUnnumbered() || (document.provisionalNumber() && !HAH.TrType.empty());
    }

    std::string nextNumber() override {
        return sql.call("GetNewMFNo", HAH.TrType, GLO.CurrentPeriod, HAH.SiteID, HAH.Sys).text();
    }

    // Creating and changing share one trail and differ only in this word.
    void documentStored() override { writeAuditLine(document, kHoursTrail, inserting() ? "create" : "change"); }

    // Both fields are built before the constructor's body runs, which sets their rules and places
    // them in the layout.
    CodeField& order_ =
        make<CodeField>(entry(HAH.OrderNo), "LOOKUP:PRODUCTIONORDER", MFOH2.TrNo, [] { SELECTPRODUCTIONORDER(0, ""); });
    CodeField& project_ = make<CodeField>(entry(HAH.ProjectID), "LOOKUP:PROJECT", QZP2.ProjectID, SELECTMFPROJECT);
    // Set once in Init and kept apart from readOnly, so that the order and project rules do not
    // follow later changes of it.
    bool openedReadOnly_ = false;
    // Follows MFTT.UseProject whenever takeType runs.
    bool typeUsesProject_ = false;
};

} // namespace

void FHoursAccounting() {
    runWindow<HoursForm>();
}

} // namespace korva
