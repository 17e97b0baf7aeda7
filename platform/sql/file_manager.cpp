/*
 * Builds SQL from a table's column list and moves rows between the database and a raw record
 * buffer. Beside the buffer it keeps `stored_`, the values as last loaded, in column order; an
 * empty `stored_` means a new row. Reads go through `select` and end in `Load`, which fills the
 * buffer and renews that copy. Writes first register a rollback snapshot, then send the statement;
 * an insert or update also loads what comes back and reads the row again.
 */
#include "file_manager.h"

#include "platform/values/text.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>

namespace korva {

FileManager::FileManager(Connection& db, const TableInfo& table, const char* prefix, void* record)
    : db_(db), table_(table), prefix_(prefix), record_(record) {}

// The stored key is used, so an edited key field does not matter. If the row has gone, `fetch`
// blanks the buffer and the result is false.
bool FileManager::Reread() {
    return Stored() && fetch(SqlKey());
}

void FileManager::RereadStored() {
    if (!Stored())
        rowIsGone();
    // Selected directly rather than through `fetch`, which would clear the buffer on an empty
    // result.
    const Rows current = select(SqlKey(), true);
    if (current.empty())
        rowIsGone();
    Load(current, 0);
}

void FileManager::Clear() {
    for (const ColumnInfo& column : table_.columns)
        Field(column).set({});
    stored_.reset();
}

void FileManager::Insert() {
    std::vector<Sql> names;
    std::vector<Sql> values;
    for (const ColumnInfo& column : table_.columns) {
        if (Field(column).blank())
            continue;
        names.emplace_back(column.name);
        values.emplace_back("?", toStore(column));
    }
    if (names.empty())
        throw std::logic_error(fmt::format("A new row of {} was to be stored with no field set", table_.name));
    // Must come before `Load`, so that the snapshot still shows the buffer as not yet stored.
    followRollback();
    Load(run(Sql("insert into DBA.? as ? (?) values (?) returning ?", Sql(table_.name), Sql(prefix_),
                 Sql::joined(names, ", "), Sql::joined(values, ", "), SqlColumns())),
         0);
    // Triggers that run after the insert may have changed the row again.
    Reread();
}

void FileManager::Update() {
    if (!Stored())
        rowIsGone();
    std::vector<Sql> changes;
    for (size_t i = 0; i < table_.columns.size(); ++i) {
        const ColumnInfo& column = table_.columns[i];
        // Position i means the same column in both, because `fields` walks the columns in table
        // order.
        if (Field(column).get() != (*stored_)[i])
            changes.emplace_back("? = ?", Sql(column.name), toStore(column));
    }
    followRollback();
    if (!changes.empty()) {
        // The condition uses the old key while `returning` brings the new one, so after a key
        // change from 5 to 7 the reread below looks for 7.
        const Rows written = run(Sql("update ? set ? where ? returning ?", SqlTable(), Sql::joined(changes, ", "),
                                     rowToWrite(), SqlColumns()));
        if (written.empty())
            rowIsGone();
        Load(written, 0);
    }
    // Runs even when nothing changed, so a row deleted meanwhile is noticed then too.
    RereadStored();
}

void FileManager::Delete() {
    if (!Stored())
        rowIsGone();
    followRollback();
    run(Sql("delete from ? where ?", SqlTable(), rowToWrite()));
    // The fields keep their values; the buffer merely counts as a new row from here on.
    stored_.reset();
}

void FileManager::Lock() {
    // Selects no columns, as only the lock is wanted. This lock mode still lets foreign key checks
    // from other tables pass.
    run(Sql("select from ? where ? for no key update", SqlTable(), SqlKey()));
}

bool FileManager::Changed() const {
    // A buffer without a stored row counts as changed, even when blank.
    return !Stored() || fields() != *stored_;
}

void FileManager::Revert() {
    if (Stored())
        RestoreBuffer({*stored_, stored_});
}

void FileManager::RestoreBuffer(const Saved& saved) {
    for (size_t i = 0; i < table_.columns.size(); ++i)
        Field(table_.columns[i]).set(saved.fields[i]);
    stored_ = saved.stored;
}

const ColumnInfo* FileManager::ColumnOf(Binding field) const {
    for (const ColumnInfo& column : table_.columns)
        if (Field(column) == field)
            return &column;
    return nullptr;
}

Binding FileManager::FieldNamed(std::string_view name) const {
    // The letters are taken as unsigned char because `tolower` is undefined for negative values
    // other than EOF.
    const auto sameLetters = [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); };
    for (const ColumnInfo& column : table_.columns)
        if (std::ranges::equal(std::string_view(column.name), name, sameLetters))
            return Field(column);
    throw std::logic_error(fmt::format("{} has no column {}", table_.name, name));
}

Sql FileManager::SqlName(const ColumnInfo& column) const {
    return Sql(fmt::format("{}.{}", prefix_, column.name));
}

Sql FileManager::SqlTable() const {
    return Sql(fmt::format("DBA.{} {}", table_.name, prefix_));
}

Sql FileManager::SqlColumns() const {
    std::string names;
    for (const ColumnInfo& column : table_.columns)
        names.append(names.empty() ? "" : ", ").append(prefix_).append(".").append(column.name);
    return names.c_str();
}

Sql FileManager::SqlKey() const {
    std::vector<Value> key;
    // With 5 stored and 7 typed into the key field, the condition still asks for 5. Only a new row
    // is sought by its fields.
    for (const int index : table_.key)
        key.push_back(Stored() ? (*stored_)[index] : Field(table_.columns[index]).get());
    return keyEquals(key);
}

void FileManager::Load(const Rows& rows, int row) {
    loadInto(record_, rows, row);
    stored_ = fields();
}

Sql FileManager::keyEquals(const std::vector<Value>& key) const {
    // Rejects a table without a key as well as a wrong number of values, either of which would
    // leave the row not fully determined.
    if (key.empty() || key.size() != table_.key.size())
        throw std::logic_error(fmt::format("The key of {} has {} columns", table_.name, table_.key.size()));
    std::vector<Sql> terms;
    for (size_t i = 0; i < key.size(); ++i)
        terms.emplace_back("? = ?", SqlName(table_.columns[table_.key[i]]), key[i]);
    return Sql::joined(terms, " and ");
}

Rows FileManager::select(const Sql& condition, bool firstOnly) const {
    Sql statement("select ? from ? where ?", SqlColumns(), SqlTable(), condition);
    // The address tells the first key column from the rest: keys A and B under prefix P give "
    // order by P.A, P.B". A table without a key gets no order.
    for (const int& index : table_.key)
        statement += Sql(&index == table_.key.data() ? " order by ?" : ", ?", SqlName(table_.columns[index]));
    if (firstOnly)
        statement += " limit 1";
    return run(statement);
}

// Values are matched by position, not name, so the statement must have selected the columns as
// `SqlColumns` lists them.
void FileManager::loadInto(void* record, const Rows& rows, int row) const {
    for (size_t i = 0; i < table_.columns.size(); ++i)
        fieldOf(record, table_.columns[i]).set(rows.at(row, static_cast<int>(i)));
}

Binding FileManager::fieldOf(void* record, const ColumnInfo& column) {
    return {column.type, static_cast<char*>(record) + column.offset};
}

bool FileManager::fetch(const Sql& condition) {
    const Rows rows = select(condition, true);
    if (rows.empty())
        Clear();
    else
        Load(rows, 0);
    return !rows.empty();
}

Rows FileManager::run(const Sql& statement) const {
    try {
        return db_.run(statement);
    } catch (const SqlError& error) {
        throw TableError(error, errors_);
    }
}

/// The header is locked before the row. Left to the row's trigger that would happen after it, and whoever holds the
/// header may be about to write the row.
Sql FileManager::rowToWrite() const {
    if (table_.header.empty())
        return SqlKey();
    // The key of a table with a header must begin with SiteID and Sys, since its first two values
    // are used here. `stored_` must be filled, which callers check first. If the header is gone,
    // no row matches.
    return Sql("? and exists (select from DBA.? where SiteID = ? and Sys = ? for no key update)", SqlKey(),
               Sql(table_.header), (*stored_)[table_.key[0]], (*stored_)[table_.key[1]]);
}

std::vector<Value> FileManager::fields() const {
    std::vector<Value> values;
    values.reserve(table_.columns.size());
    for (const ColumnInfo& column : table_.columns)
        values.push_back(Field(column).get());
    return values;
}

Value FileManager::toStore(const ColumnInfo& column) const {
    const Binding field = Field(column);
    // A blank field in a nullable column goes out as NULL, except a Decimal, which keeps its
    // value.
    if (column.nullable && column.type != Type::Decimal && field.blank())
        return {};
    // With size 10, a text of 12 characters loses its last two; size 0 means no limit.
    if (column.type == Type::Text && column.size > 0)
        return firstCharacters(field.get().text(), column.size);
    return field.get();
}

/// Without this, a write that was rolled back would still count as stored, and the next Update would leave it out.
void FileManager::followRollback() {
    // The snapshot is taken now and held by value, so later changes to the buffer do not reach it.
    db_.onRollback([this, before = SaveBuffer()] { RestoreBuffer(before); });
}

void FileManager::rowIsGone() const {
    throw TableError(SqlError("This record has been deleted by another user.", "02000"), errors_);
}

} // namespace korva
