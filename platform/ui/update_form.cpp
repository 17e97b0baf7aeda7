/*
 * Carries one record through an insert, change, delete or view. Init() either deletes at once and
 * declines to open the window, or primes a new row. OK runs the checks and saves through
 * TakeCompleted(), while Cancel may ask first and then closes. Kill() undoes whatever was left
 * when the form did not complete.
 */
#include "update_form.h"

namespace korva {

UpdateForm::UpdateForm(Context& ctx, std::string name, std::string caption, FileManager& table,
                       const std::string& captionLead)
    : WindowManager(ctx, std::move(name), std::move(caption)), table_(table) {
    if (inserting())
        setCaption(captionLead + "Record Will Be Added");
    else if (changing())
        setCaption(captionLead + "Record Will Be Changed");
    else if (viewOnly())
        setCaption("View Record");

    ok.onAccepted([this] { pressOk(); });
    setCancelButton(cancel.onAccepted([this] { pressCancel(); }));
    on(Input::Action::History, [this] { recallField(); });
}

bool UpdateForm::Init() {
    if (request == Request::Delete) {
        deleteRecord();
        return false;
    }
    if (inserting()) {
        table_.Clear();
        // From here on the buffer holds the new record, so Kill() may delete it once it is stored.
        cleared_ = true;
        PrimeFields();
        if (StoresWhenPrimed())
            table_.Insert();
    }
    return true;
}

void UpdateForm::Kill() {
    if (response() == Response::Completed)
        return;
    // Until the buffer has been cleared it holds the row that the form was opened from, and that is not the form's to
    // delete.
    if (inserting() && cleared_ && table_.Stored())
        table_.Delete();
    else
        table_.Revert();
}

bool UpdateForm::TakeCompleted() {
    save();
    return true;
}

void UpdateForm::save() {
    // A row stored while priming is updated here, even though the request is still an insert. Only
    // a form that puts off storing inserts now.
    if (inserting() && !table_.Stored())
        table_.Insert();
    else
        table_.Update();
}

// For a writable form the conditions run from left to right and stop at the first false one:
// permission, TakeOk(), the pass over the fields, then the save. A new row that is already stored
// needs the right to change, not to insert.
void UpdateForm::pressOk() {
    if (viewOnly()) {
        if (TakeViewOk())
            close();
    } else if (fieldsReadOnly()) {
        // What can no longer change is only looked at, and OK closes it with nothing to keep.
        close();
    } else if (mayWrite(table_, inserting() && !table_.Stored() ? Request::Insert : Request::Change) && TakeOk() &&
               acceptAll() && TakeCompleted()) {
        rememberFields();
        complete();
    }
}

void UpdateForm::pressCancel() {
    if (!MayCancel())
        return;
    const char* question = inserting() ? "Discard this new record?" : "Discard the changes that have not been saved?";
    if (HasUnsavedEntries() && !viewOnly() && !ask({question, "Cancel", MessageIcon::Question}))
        return;
    // Comes before close(), so that a statement that throws here leaves the form open.
    TakeCancelled();
    close();
}

void UpdateForm::deleteRecord() {
    if (!MayDelete() || !ask({"Are you sure you want to delete this record?", "Delete", MessageIcon::Question}))
        return;
    db.atomically([this] { DeleteAction(); });
    complete();
}

// Values are filed under the form's name and then the control's, and the next completed OK
// overwrites them. Controls not bound to a column of this table are left out.
void UpdateForm::rememberFields() {
    std::map<std::string, Value>& history = ctx.history[name()];
    for (const auto& control : controls())
        if (control->binding() && table_.ColumnOf(control->binding()) != nullptr)
            history[control->name()] = control->binding().get();
}

void UpdateForm::recallField() {
    const std::map<std::string, Value>& history = ctx.history[name()];
    const auto last = focus() != nullptr ? history.find(focus()->name()) : history.end();
    if (last == history.end() || !focus()->editable())
        return;
    noteEdit();
    focus()->enter(last->second);
}

} // namespace korva
