#pragma once

#include "window_manager.h"

namespace korva {

/// A window that inserts, changes, deletes or shows the row in one record buffer.
///
/// A new row is stored as soon as the form opens, so that lines, lots and remarks can refer to it; cancelling removes
/// it with all that hangs on it. A delete request only asks for confirmation and opens no window.
class UpdateForm : public WindowManager {
public:
    /// The caption shown is `captionLead` followed by "Record Will Be Added" or "Record Will Be Changed".
    UpdateForm(Context& ctx, std::string name, std::string caption, FileManager& table,
               const std::string& captionLead = {});

    bool inserting() const { return request == Request::Insert; }
    bool changing() const { return request == Request::Change; }

protected:
    /// Prepares the record for the request. A form that overrides it calls this first.
    bool Init() override;
    void Kill() override;

    /// Fills a new record.
    virtual void PrimeFields() {}
    /// False for a form whose new row nothing refers to, and which is therefore stored only on OK.
    virtual bool StoresWhenPrimed() const { return true; }

    /// May refuse a delete, after saying why.
    virtual bool MayDelete() { return true; }
    /// Deletes the row. It runs atomically.
    virtual void DeleteAction() { table_.Delete(); }

    /// OK was pressed: the checks that come before the pass over all fields. False keeps the form open.
    virtual bool TakeOk() { return true; }
    /// All fields have passed: saves the record. False, like a refused statement, keeps the form open.
    virtual bool TakeCompleted();
    /// OK was pressed in a form that is only looked at. False keeps it open.
    virtual bool TakeViewOk() { return true; }
    /// May refuse a Cancel, after saying why.
    virtual bool MayCancel() { return true; }
    /// Whether Cancel asks before it closes the form.
    virtual bool HasUnsavedEntries() const { return edited(); }
    /// The user has confirmed Cancel: undoes what the form has stored. A refused statement keeps the form open.
    virtual void TakeCancelled() {}

    /// Inserts or updates the row, as the case may be.
    void save();

    Control& ok = okButton();
    Control& cancel = button("CANCEL", "Cancel", Icon::Cancel);

private:
    bool isForm() const override { return inserting() || changing(); }
    void pressOk();
    void pressCancel();
    void deleteRecord();
    void rememberFields();
    void recallField();

    FileManager& table_;
    bool cleared_ = false;
};

} // namespace korva
