#include "pager.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace korva {
namespace {

/// What stands in for NULL where rows must be told apart: NULL compares with nothing.
const char* leastValue(Type type) {
    switch (type) {
    case Type::Integer:
    case Type::Decimal:
        return "0";
    case Type::Date:
        return "'0001-01-01'";
    case Type::Time:
        return "'00:00'";
    case Type::Text:
        break;
    }
    return "''";
}

} // namespace

Pager::Pager(Connection& db, Query query) : db_(db), query_(std::move(query)) {
    for (const ColumnInfo& column : table().Info().columns)
        slots_.push_back({table().SqlName(column), &column, &table()});
}

int Pager::select(Binding field) {
    for (size_t slot = 0; slot < slots_.size(); ++slot)
        if (slots_[slot].table != nullptr && slots_[slot].table->Field(*slots_[slot].column) == field)
            return static_cast<int>(slot);
    for (const Query::Join& join : query_.joins) {
        if (const ColumnInfo* column = join.table->ColumnOf(field)) {
            slots_.push_back({join.table->SqlName(*column), column, join.table});
            return static_cast<int>(slots_.size()) - 1;
        }
    }
    throw std::logic_error(std::string("A list over ") + table().Info().name + " names a field of none of its tables");
}

int Pager::select(Sql expression) {
    slots_.push_back({Sql("(?)", expression)});
    return static_cast<int>(slots_.size()) - 1;
}

void Pager::sortBy(std::optional<int> slot, bool descending, bool anyCase) {
    sortSlot_ = slot;
    descending_ = descending;
    // Distinct rows can only be sorted by what they hold.
    anyCase_ = anyCase && !query_.distinctRows;
}

std::vector<Pager::Row> Pager::read(Direction direction, const Row* from, int count) {
    const bool ascending = (direction == Direction::Down) != descending_;
    std::vector<Row> rows;
    if (from == nullptr) {
        fetch({}, ascending, count, rows);
        return rows;
    }

    // Rows without a value sort after all others, and no comparison reaches them: crossing that border takes a second
    // statement. One statement with "or" would have to read the index from its start.
    const bool nullable = sortSlot_ && mayBeNull(*sortSlot_);
    const bool amongNulls = nullable && from->at(*sortSlot_).null();
    const Sql isNull = nullable ? Sql("? is null", expressionOf(*sortSlot_)) : Sql();
    const std::vector<Term> terms = ordering();
    fetch(amongNulls ? Sql::allOf({isNull, beyond(*from, std::span(terms).subspan(1), ascending)})
                     : beyond(*from, terms, ascending),
          ascending, count, rows);
    if (nullable && amongNulls != ascending && static_cast<int>(rows.size()) < count)
        fetch(amongNulls ? Sql("not ?", isNull) : isNull, ascending, count - static_cast<int>(rows.size()), rows);
    return rows;
}

std::optional<Pager::Row> Pager::find(const Sql& condition) {
    std::vector<Row> rows;
    fetch(condition, !descending_, 1, rows);
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

Sql Pager::identityOf(const Row& row) {
    std::vector<Sql> terms;
    for (const int slot : identity())
        terms.emplace_back("? = ?", expressionOf(slot), row.at(slot));
    return Sql::allOf(terms);
}

bool Pager::same(const Row& a, const Row& b) {
    return std::ranges::all_of(identity(), [&](int slot) { return a.at(slot) == b.at(slot); });
}

void Pager::load(const Row& row) const {
    table().Load(row.page, row.index);
    for (const Query::Join& join : query_.joins) {
        bool cleared = false;
        for (size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot].table != join.table)
                continue;
            // Fields left over from another row must not pass for this one's.
            if (!std::exchange(cleared, true))
                join.table->Clear();
            join.table->Field(*slots_[slot].column).set(row.at(static_cast<int>(slot)));
        }
    }
}

/// The slots that together tell one row from every other. They are settled when the first row is read, and with them
/// the slots of each extension's key, which stand in for the first table's when the list is sorted by the extension.
const std::vector<int>& Pager::identity() {
    if (!identity_.empty())
        return identity_;
    const size_t selected = slots_.size();
    const auto keyOf = [&](FileManager& keyed) {
        const TableInfo& info = keyed.Info();
        std::vector<int> key;
        for (size_t i = 0; i < (info.key.empty() ? info.columns.size() : info.key.size()); ++i)
            key.push_back(selectForIdentity(keyed, info.columns[info.key.empty() ? i : info.key[i]]));
        return key;
    };
    const auto addKeyOf = [&](FileManager& keyed) { std::ranges::copy(keyOf(keyed), std::back_inserter(identity_)); };
    addKeyOf(table());
    const size_t ownKey = identity_.size();
    if (query_.distinctRows) {
        for (size_t slot = table().Info().columns.size(); slot < selected; ++slot)
            if (slots_[slot].table != nullptr)
                identity_.push_back(selectForIdentity(*slots_[slot].table, *slots_[slot].column));
    } else {
        for (const Query::Join& join : query_.joins)
            if (join.many)
                addKeyOf(*join.table);
    }
    for (const Query::Join& join : query_.joins) {
        if (!join.extension)
            continue;
        extensionKeys_.push_back({join.table, keyOf(*join.table)});
        if (extensionKeys_.back().second.size() != ownKey)
            throw std::logic_error(std::string("An extension of a list over ") + table().Info().name +
                                   " must have a key of as many columns");
    }
    return identity_;
}

int Pager::selectForIdentity(FileManager& owner, const ColumnInfo& column) {
    // A key that may be missing is compared through a stand-in, which no index holds.
    if ((&owner == &table() || extends(&owner)) && !column.nullable)
        return select(owner.Field(column));
    return select(Sql("coalesce(?, ?)", owner.SqlName(column), Sql(leastValue(column.type))));
}

std::vector<Pager::Term> Pager::ordering() {
    std::vector<Term> terms;
    std::vector<int> key = identity();
    if (sortSlot_)
        terms.push_back({*sortSlot_, anyCase_});
    // Sorted by an extension, rows follow its key, which is the same: so its index alone gives the whole order.
    for (const auto& [extension, extensionKey] : extensionKeys_)
        if (sortSlot_ && slots_[*sortSlot_].table == extension)
            std::ranges::copy(extensionKey, key.begin());
    for (const int slot : key)
        if (slot != sortSlot_ || anyCase_)
            terms.push_back({slot});
    return terms;
}

bool Pager::extends(const FileManager* owner) const {
    return std::ranges::any_of(query_.joins,
                               [&](const Query::Join& join) { return join.extension && join.table == owner; });
}

const FileManager* Pager::sortedTable() const {
    if (sortSlot_ && extends(slots_[*sortSlot_].table))
        return slots_[*sortSlot_].table;
    return &table();
}

bool Pager::mayBeNull(int slot) const {
    const FileManager* owner = slots_[slot].table;
    return (owner != &table() && !extends(owner)) || slots_[slot].column->nullable;
}

Sql Pager::beyond(const Row& row, std::span<const Term> terms, bool ascending) const {
    const auto compare = [&](std::span<const Term> some, const char* sign) {
        std::vector<Sql> expressions;
        std::vector<Sql> values;
        for (const auto& [slot, anyCase] : some) {
            expressions.emplace_back(anyCase ? "upper(?)" : "?", expressionOf(slot));
            values.emplace_back(anyCase ? "upper(?)" : "?", row.at(slot));
        }
        return Sql("(?) ? (?)", Sql::joined(expressions, ", "), Sql(sign), Sql::joined(values, ", "));
    };
    const char* further = ascending ? ">" : "<";
    const FileManager* sorted = sortedTable();
    const auto joined = std::ranges::find_if(terms, [&](Term term) { return slots_[term.slot].table != sorted; });
    if (joined == terms.begin())
        return compare(terms, further);
    // The planner judges a comparison of rows by its first column alone. Among many equal values, such as blank
    // references, it would then expect hardly a row beyond, and sort them all instead of reading the index in order.
    // Stated as at least the row but not the row itself, it expects what really lies beyond.
    if (joined == terms.end())
        return Sql("? and ?", compare(terms, ascending ? ">=" : "<="), compare(terms, "<>"));

    // An index serves a comparison within one table only, so the first table's share is stated by itself.
    const std::span own(terms.begin(), joined);
    return Sql("? and (? or ?)", compare(own, ascending ? ">=" : "<="), compare(own, "<>"),
               compare({joined, terms.end()}, further));
}

void Pager::fetch(const Sql& condition, bool ascending, int count, std::vector<Row>& rows) {
    std::vector<Sql> order;
    for (const auto& [slot, anyCase] : ordering())
        order.emplace_back(ascending ? "?" : "? desc",
                           anyCase ? Sql("upper(?)", expressionOf(slot)) : Sql(std::to_string(slot + 1)));
    std::vector<Sql> columns;
    for (const Slot& slot : slots_)
        columns.push_back(slot.expression);
    Sql tables = table().SqlTable();
    for (const Query::Join& join : query_.joins)
        tables += Sql(join.extension ? " join ? on ?" : " left join ? on ?", join.table->SqlTable(), join.on);

    const Rows page =
        db_.run("select ?? from ? where ? order by ? limit ?", Sql(query_.distinctRows ? "distinct " : ""),
                Sql::joined(columns, ", "), tables, Sql::allOf({Sql::allOf(query_.conditions), narrowing_, condition}),
                Sql::joined(order, ", "), count);
    for (int index = 0; index < page.size(); ++index)
        rows.push_back({page, index});
}

} // namespace korva
