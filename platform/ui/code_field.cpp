/*
 * Ties an entry to the rows of another table. A lookup travels through that table's buffer:
 * lookUp() puts the code into the key field, runs the Select request and takes the choice out
 * again. Typed codes arrive by the entry's handlers and checks, the button by pressButton(), and
 * what the database knows of a code comes from ask().
 */
#include "code_field.h"

#include "window.h"

namespace korva {

CodeField::CodeField(Window& window, Control& entry, std::string buttonName, Binding key, Handler lookup)
    : Control(window, Kind::Row), entry(entry),
      button(window.button(std::move(buttonName), "", Icon::Lookup).tip("Look up (F4)")),
      description(window.output("", descriptionText_).width(25).cutShort().hide()), key_(key),
      lookup_(std::move(lookup)) {
    contain({&entry, &button, &description});
    entry.lookupButton_ = &button;
    button.enabledWhen([&entry] { return entry.enabled() && !entry.isReadOnly(); }).onAccepted([this] {
        pressButton();
    });
}

CodeField& CodeField::mustExist() {
    entry.onAccepted([this] {
        if (entry.binding().blank() || exists())
            return;
        const Value typed = entry.binding().get();
        // Put back before the lookup opens, so the record holds the old code meanwhile and keeps
        // it on cancel: with "A1" before and "A5" typed, "A1" stays in the record and "A5" in the
        // draft.
        entry.putBack();
        if (const std::optional<Value> chosen = lookUp(typed)) {
            entry.binding().set(*chosen);
        } else {
            // The unknown code stays on the screen to be corrected, but never reaches the record.
            entry.select();
            entry.draft_ = typed.text();
        }
    });
    // A code that was never typed here, or has been withdrawn since, is caught in OK's pass.
    entry.validWhen([this] {
        if (!entry.editable() || entry.binding().blank() || exists())
            return true;
        const std::optional<Value> chosen = lookUp(entry.binding().get());
        // enter() runs the handlers and all checks again, this one included; it ends there because
        // the chosen code now exists.
        return chosen && entry.enter(*chosen);
    });
    return *this;
}

CodeField& CodeField::among(std::function<Sql()> condition) {
    among_ = std::move(condition);
    return *this;
}

CodeField& CodeField::describedBy(std::string name, Binding field) {
    description.named(std::move(name)).show();
    descriptionField_ = field;
    // A check runs after all handlers, so it sees the code that they settled on.
    entry.validWhen([this] {
        // Never refuses the value; the check is used only for its place after the handlers.
        refresh();
        return true;
    });
    return *this;
}

bool CodeField::exists() const {
    // Asks for the key column itself, so a null answer means that no row matched.
    return !ask(key_).null();
}

void CodeField::refresh() {
    // The same code is not read twice, even if its description has changed in the table since.
    if (!descriptionField_ || described_ == entry.binding().get())
        return;
    descriptionText_ = entry.binding().blank() ? "" : ask(descriptionField_).text();
    described_ = entry.binding().get();
}

void CodeField::pressButton() {
    // Text typed but not yet accepted takes precedence as the lookup's starting point.
    const Value code = entry.draft_ ? entry.picture_.read(*entry.draft_).value : entry.binding().get();
    const std::optional<Value> chosen = lookUp(code);
    // Comes before enter(), which counts focus changes from its own start; afterwards it would
    // override a focus placed by a handler.
    entry.select();
    if (chosen) {
        window_.noteEdit();
        entry.enter(*chosen);
    }
}

std::optional<Value> CodeField::lookUp(const Value& code) {
    FileManager& table = window_.ctx.placeOf(key_).value().table;
    // Only a cancelled or barred lookup restores the buffer; after a choice it stays as the lookup
    // left it.
    const FileManager::Saved before = table.SaveBuffer();
    key_.set(code);
    if (!window_.viewOnly() && window_.ctx.call(Request::Select, lookup_) == Response::Completed)
        return key_.get();
    table.RestoreBuffer(before);
    return std::nullopt;
}

/// A field of the code's row, read without disturbing the table's buffer.
Value CodeField::ask(Binding field) const {
    const Context::FieldPlace key = window_.ctx.placeOf(key_).value();
    // The brackets keep an "or" within the condition from widening the match, and the default
    // "true" keeps the statement complete.
    return window_.ctx.sql.value("select ? from ? where ? = ? and (?) limit 1",
                                 key.table.SqlName(*key.table.ColumnOf(field)), key.table.SqlTable(),
                                 key.table.SqlName(key.column), entry.binding().get(), among_());
}

} // namespace korva
