/*
 * Builds one group per field of the set, with a code lookup where the field may take codes. The
 * groups are made once, but their captions and switches are read in load(), from the set-up row
 * and the ids in use. Conditions and handlers then go by the flags kept in each slot, which spares
 * a query whenever the window is shown.
 */
#include "extra_fields.h"

#include "window.h"

#include <algorithm>
#include <set>

namespace korva {
namespace {

constexpr int kTextWidth = 25;

/// A caption such as "R&D" means its ampersand.
std::string withoutAccelerator(std::string_view caption) {
    std::string prompt;
    for (const char letter : caption)
        prompt.append(letter == '&' ? 2 : 1, letter);
    return prompt;
}

std::string nameOf(Context& ctx, Binding field) {
    const Context::FieldPlace place = ctx.placeOf(field).value();
    return upper(std::string(place.table.Prefix()) + ":" + place.column.name);
}

} // namespace

ExtraFields::ExtraFields(Window& window, ExtraFieldSet set)
    : Control(window, Kind::Form, "GROUPEXTRA"), set_(std::move(set)) {
    // All slots are added before any control is made, because the lambdas below keep references to
    // them and a growing vector would move its elements.
    for (const ExtraFieldSet::Field& field : set_.fields)
        slots_.push_back({field});

    std::vector<Control*> groups;
    for (Slot& slot : slots_) {
        slot.entry = &window.entry(slot.field.value);
        if (slot.field.codes)
            addCodeList(slot);
        else
            slot.group = &window.row(*slot.entry);
        slot.group->named("GROUPEXTFIELD" + std::to_string(slot.field.number)).shownWhen([&slot] {
            return slot.captioned && slot.used;
        });
        groups.push_back(slot.group);
    }
    contain(std::move(groups));
}

void ExtraFields::addCodeList(Slot& slot) {
    const ExtraFieldSet::Codes& codes = slot.field.codes.value();
    auto& field = window_.make<CodeField>(slot.entry->width(kTextWidth), codes.button, codes.key, codes.lookup);
    // The description is bound to a string within the CodeField, not to a column, so its name has
    // to be supplied.
    field.describedBy(nameOf(window_.ctx, codes.description), codes.description);
    // While the flag is off the field takes free text, and only its entry remains in view.
    for (Control* part : {&field.button, &field.description})
        part->shownWhen([&slot] { return slot.coded; });
    field.entry.onAccepted([this, &slot, &codes, &field] {
        const Binding code = slot.field.value;
        if (!slot.coded || code.blank() || isListed(codes, code.get()))
            return;
        code.set({});
        // Needed here because the select() below ends the run before the checks, where the
        // description is otherwise renewed.
        field.refresh();
        field.entry.select();
    });
    slot.group = &field;
}

void ExtraFields::load() {
    // Comes before the loop, since captions and flags are read from the buffer that this row
    // fills.
    set_.setup->TryFetch(1);
    std::set<std::string> ids;
    if (!set_.idsInUse.empty()) {
        const Rows rows = window_.ctx.db.run(set_.idsInUse);
        for (int row = 0; row < rows.size(); ++row)
            ids.insert(rows.at(row).text());
    }

    for (Slot& slot : slots_) {
        const ExtraFieldSet::Field& field = slot.field;
        slot.captioned = !field.caption.blank();
        // An empty query means no restriction, but a query that finds no rows leaves every field
        // unused.
        slot.used = set_.idsInUse.empty() || ids.contains(field.id);
        // Only exactly 1 switches the codes on; a field without a code list is never coded.
        slot.coded = field.codes && field.codes->flag.get().integer() == 1;
        slot.entry->prompt(withoutAccelerator(field.caption.get().text())).required(slot.coded && set_.codesRequired);
    }
    // Does not look at `used`, so a captioned field counts even where this document leaves it out.
    anyCaptioned_ = std::ranges::any_of(slots_, &Slot::captioned);
}

Control& ExtraFields::group(int number) {
    // Searches by the field's own number, not by its position in the set.
    const auto slot = std::ranges::find(slots_, number, [](const Slot& each) { return each.field.number; });
    if (slot == slots_.end())
        throw std::logic_error("There is no extra field " + std::to_string(number));
    return *slot->group;
}

bool ExtraFields::requireCodes() {
    const auto missing = std::ranges::find_if(slots_, [this](const Slot& slot) {
        // The caption is not considered. If the set does not require codes, nothing is missing and
        // the result is true.
        return set_.codesRequired && slot.used && slot.coded && slot.field.value.blank();
    });
    if (missing != slots_.end())
        missing->entry->select();
    return missing == slots_.end();
}

bool ExtraFields::isListed(const ExtraFieldSet::Codes& codes, const Value& code) const {
    const Context::FieldPlace key = window_.ctx.placeOf(codes.key).value();
    const FileManager& list = key.table;
    return window_.ctx.sql.exists(
        "select from ? where ?", list.SqlTable(),
        Sql::allOf({Sql("? = ?", list.SqlName(key.column), code),
                    codes.blocked ? Sql("? = 0", list.SqlName(*list.ColumnOf(codes.blocked))) : Sql()}));
}

} // namespace korva
