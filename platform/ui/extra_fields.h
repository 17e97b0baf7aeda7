#pragma once

#include "code_field.h"
#include "platform/sql/file_manager.h"

namespace korva {

/// Fields whose meaning each plant gives itself, by captioning them in a set-up row.
struct ExtraFieldSet {
    /// The code list of a text field, in force while its flag in the set-up row is 1.
    struct Codes {
        Binding flag;
        Binding key;
        Binding description;
        Control::Handler lookup;
        const char* button;
        /// Given where a code that has this flag set counts as unknown.
        Binding blocked;
    };

    struct Field {
        /// Its number in the rights to it. 1 to 4 are the texts, 5 is the number and 6 the date.
        int number;
        Binding value;
        Binding caption;
        /// What `idsInUse` calls it.
        const char* id = "";
        std::optional<Codes> codes;
    };

    /// The table whose row 1 holds the captions and flags.
    FileManager* setup;
    /// Selects the ids of the fields that this kind of document uses. Without it, all are used.
    Sql idsInUse;
    /// Whether a field that takes codes must have one.
    bool codesRequired = true;
    std::vector<Field> fields;
};

/// Shows those fields of a set that are captioned and in use. A code that its list lacks is emptied.
class ExtraFields : public Control {
public:
    ExtraFields(Window& window, ExtraFieldSet set);

    /// The caption, entry, lookup button and description of one field.
    Control& group(int number);
    /// Whether the set-up names any of the fields, for whatever kind of document.
    bool anyCaptioned() const { return anyCaptioned_; }
    /// False when a required field is empty, even a hidden one; the focus then goes to the first such field.
    bool requireCodes();

private:
    struct Slot {
        ExtraFieldSet::Field field;
        Control* group = nullptr;
        Control* entry = nullptr;
        bool captioned = false;
        bool used = false;
        bool coded = false;
    };

    void load() override;
    void addCodeList(Slot& slot);
    bool isListed(const ExtraFieldSet::Codes& codes, const Value& code) const;

    ExtraFieldSet set_;
    std::vector<Slot> slots_;
    bool anyCaptioned_ = false;
};

} // namespace korva
