#pragma once

#include "control.h"
#include "platform/sql/statement.h"

namespace korva {

/// An entry for the code of a row in another table, with the button (or F4) that opens its lookup:
///
///     make<CodeField>(entry(HAH.Shift), "LOOKUP:SHIFT", MFT.TimeID, SELECTTIME)
///         .mustExist().describedBy("LOC:TIMEDESC", MFT.Description).prompt("Shift:")
///
/// It is a row, so hiding or disabling it takes prompt, button and description along. Handlers go on `entry`; a code
/// taken from the lookup is accepted like a typed one.
class CodeField : public Control {
public:
    /// `key` is the field in which `lookup` expects the present code and leaves the chosen one.
    CodeField(Window& window, Control& entry, std::string buttonName, Binding key, Handler lookup);

    /// A code that the key's table lacks opens the lookup, when it is typed and on OK; if that is cancelled, the focus
    /// stays in the entry. Call it before adding handlers that rely on the code.
    CodeField& mustExist();
    /// Only the rows that meet this condition count, where a code means something only within one order.
    CodeField& among(std::function<Sql()> condition);
    /// Shows beside the entry what this field of the key's table holds for the code.
    CodeField& describedBy(std::string name, Binding description);

    /// Whether the key's table has a row for the code.
    bool exists() const;
    /// Reads the description again, after the program itself has changed the code.
    void refresh() override;

    Control& entry;
    Control& button;
    Control& description;

private:
    void load() override { refresh(); }
    void pressButton();
    std::optional<Value> lookUp(const Value& code);
    Value ask(Binding field) const;

    Binding key_;
    Handler lookup_;
    std::function<Sql()> among_ = [] { return "true"; };
    Binding descriptionField_;
    std::string descriptionText_;
    std::optional<Value> described_;
};

} // namespace korva
