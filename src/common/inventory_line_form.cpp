/*
 * Guards one inventory line and its lots against changes that are no longer allowed, and stamps
 * the login on whatever is saved or deleted. Init decides whether the line is read-only, and the
 * fields, the buttons and updateLot all go by that one flag. Approval can still arrive while the
 * form is open, so inserting or deleting a lot asks the database again through refusedAsApproved,
 * which can turn the flag on but not off. Working on lots stores the line along the way, after
 * which a saved line can no longer be cancelled.
 */
#include "inventory_line_form.h"

#include "period.h"
#include "platform/beldu/beldu.h"
#include "platform/ui/zubsql1.h"

namespace korva {
namespace {

bool lockedByApproval(Context& ctx) {
    return GETDETAILAPPROVED(ctx, ctx.INT4.SiteID, ctx.INT4.Sys, "IN");
}

} // namespace

InventoryLineForm::InventoryLineForm(Context& ctx, const Variant& variant)
    : UpdateForm(ctx, variant.name, variant.caption, ctx.INT2), rights(*this, variant.rights),
      extraFields(make<ExtraFields>(lineExtraFields(ctx, variant.kind, variant.blockedCodes))),
      extraFieldsPage(extraFieldsTab(*this, extraFields)), editExtraFields(button("EXTRAFIELDS", "&Edit Extra Fields")),
      opensFrozenLots_(variant.opensFrozenLots) {
    // A read-only line can be cancelled even after forbidCancel, which is what refusedAsApproved
    // relies on.
    cancel.enabledWhen([this] { return readOnly_ || !pastCancelling_; });
    extraFields.enabledWhen([this] { return !readOnly_; });
    extraFields.group(1).enabledWhen(rights.granted("Extra Field"));
    editExtraFields.shownWhen([this] { return INT4.Approved == 1 && INT4.Void_ == 0; })
        .enabledWhen(rights.granted("Extra Fields Btn"))
        .onAccepted([this, kind = variant.kind] {
            // A receipt keeps this only on its header form's OK, so Cancel there must ask.
            if (this->ctx.call(Request::Change, [kind] { FIN_EDITEXTRAFIELDS(kind); }) == Response::Completed)
                for (Window* open : this->ctx.windows)
                    open->noteEdit();
            // Loads the line again, since the procedure called above may have stored other extra
            // fields.
            Reset();
        });
}

bool InventoryLineForm::Init() {
    if (!UpdateForm::Init())
        return false;
    // The test for changing comes first, so a new line is not frozen here and the period and
    // approval are not looked up for it. For an existing line one of the four reasons is enough,
    // such as a closed period on a document nobody has approved.
    readOnly_ = changing() &&
                (INT4.Approved == 1 || INT4.Void_ == 1 || currentPeriod(ctx).closedForEntry() || lockedByApproval(ctx));
    // A line that cannot change opens as a view, so that nothing can be typed that OK would not keep.
    if (readOnly_)
        setCaption("View Record");
    return true;
}

/// The database gives the line number.
void InventoryLineForm::PrimeFields() {
    INT2.SiteID = INT4.SiteID;
    INT2.Sys = INT4.Sys;
    INT2.PeriodID = INT4.PeriodID;
    INT2.TransCode = INT4.TransCode;
    INT2.SourceModule = "MF";
}

void InventoryLineForm::DeleteAction() {
    // The login is written to the row before the deletion, as afterwards there is no row left to
    // carry it.
    INT2.Changed_by = GLO.CurrentLogin;
    INT2.Update();
    UpdateForm::DeleteAction();
}

bool InventoryLineForm::TakeCompleted() {
    INT2.Changed_by = GLO.CurrentLogin;
    return UpdateForm::TakeCompleted();
}

bool InventoryLineForm::refusedAsApproved(const Message& refusal) {
    if (!lockedByApproval(ctx))
        return false;
    tell(refusal);
    // Otherwise a form whose Cancel is forbidden would be left with no way out.
    readOnly_ = true;
    return true;
}

Control& InventoryLineForm::volumeTab(const Control::Handler& changed) {
    const auto dimension = [&](Decimal& field, const char* prompt) -> Control& {
        return entry(field, "n14.2").prompt(prompt).onAccepted(changed);
    };
    return page("&Volume", form(dimension(INT2.LENGTH_, "Length :"), dimension(INT2.WIDTH_, "Width :"),
                                dimension(INT2.Height, "Height:"), diameter))
        .named("TAB:VOLUME");
}

Control& InventoryLineForm::lotGroup(Control::Handler lotForm, Control::Handler afterwards) {
    UpdateButtons buttons(*this);
    buttons.insert.enabledWhen([this] { return !readOnly_; });
    // Change is the one button that can stay on for a read-only line; updateLot then turns the
    // request into a view.
    buttons.change.enabledWhen([this] { return !readOnly_ || opensFrozenLots_; });
    buttons.remove.enabledWhen([this] { return !readOnly_; });
    auto& lots = make<ZUBSQL1>("LIST");
    lots.SetView(from(INTL), {{"Lot ID", INTL.LotID, 120}, {"QT", INTL.QT, 70}})
        .SetWhereClause([this] { return lineKey(INT2); })
        .InitUpdate(buttons, [this, lotForm = std::move(lotForm), afterwards = std::move(afterwards)](Request asked) {
            return updateLot(asked, lotForm, afterwards);
        });
    return group("Lots", lots, row(buttons.row, stretch())).named("GROUPLOT1");
}

Response InventoryLineForm::updateLot(Request lotRequest, const Control::Handler& lotForm,
                                      const Control::Handler& afterwards) {
    // Whichever button was pressed, a read-only line opens the lot form for viewing and returns
    // before anything is stored.
    if (readOnly_)
        return ctx.call(Request::View, lotForm);
    if ((lotRequest == Request::Insert && refusedAsApproved({"Cannot insert approved transaction detail"})) ||
        (lotRequest == Request::Delete && refusedAsApproved({"Cannot delete approved transaction detail"})))
        return Response::Cancelled;

    // Stores what has been entered on the line before the lot form opens, so that the second
    // update below has nothing of its own to write and can bring in what the lots changed.
    INT2.Update();
    const Response answer = ctx.call(lotRequest, lotForm);
    // With nothing to write this only reads the line back, and it fails rather than blank a line that is gone.
    INT2.Update();
    // This runs even when the lot form was cancelled, because the line itself was already stored
    // above. On a line still being inserted, forbidCancel leaves Cancel available.
    forbidCancel();
    afterwards();
    return answer;
}

FileDropClass& InventoryLineForm::unitDrop(const std::string& unitSet) {
    // The unit set is held by reference and read when the query is built, so a later change of set
    // is picked up. The string passed in must therefore outlive the drop list.
    return make<FileDropClass>("INT2:UNITID", INT2.UnitID, [&unitSet] {
        return Sql("select UnitID, UnitID from DBA.INUNITSETDTL where UnitSetID = ? order by 1", unitSet);
    });
}

Control& InventoryLineForm::buttonRow() {
    return row(editExtraFields, stretch(), ok, cancel);
}

} // namespace korva
