#pragma once

#include "connection.h"
#include "platform/values/picture.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korva {

class ErrorClass;

/// What the schema says about a column. See generate_records.py.
struct ColumnInfo {
    const char* name;
    Type type;
    int size; ///< Characters of a text (0: any number); digits before the point of a number.
    int places;
    bool nullable;
    size_t offset; ///< Where its field lies in the record.

    Picture picture() const { return Picture::of(type, size, places); }
};

struct TableInfo {
    const char* name;
    std::span<const ColumnInfo> columns;
    std::span<const int> key;
    /// The table of the document that a row belongs to by its SiteID and Sys; empty when it stands alone.
    std::string_view header;
};

/// A failure of a table manager. It is reported by the manager's error handler, or else by the one in force.
struct TableError : SqlError {
    TableError(const SqlError& cause, ErrorClass* handler) : SqlError(cause), handler(handler) {}

    ErrorClass* handler;
};

/// Moves rows between a table and its record buffer, and remembers the row as it was read.
class FileManager {
public:
    FileManager(Connection& db, const TableInfo& table, const char* prefix, void* record);
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    /// Reads the row with this primary key. Like every fetch, it leaves the buffer blank when there is none.
    template <class... Key>
    bool TryFetch(const Key&... key) {
        return fetch(keyEquals({Value(key)...}));
    }
    /// Reads the first row, in key order, that meets a condition: TryFetchWhere("TrNo = ?", number).
    template <class... Condition>
    bool TryFetchWhere(const Condition&... condition) {
        return fetch(Sql(condition...));
    }
    /// Reads the buffer's row again, dropping what was changed in the buffer.
    bool Reread();
    /// The same, for a row that must still be there: when another user has deleted it, fails as a write would, and
    /// leaves the buffer as it was.
    void RereadStored();

    /// Blanks the buffer for a new row.
    void Clear();
    /// Stores the buffer as a new row and reads it back. Blank fields take the database's defaults, but a buffer with
    /// no field set at all has not been filled, and is a fault of the program.
    void Insert();
    /// Writes only the fields changed since the row was read, and reads it back. So it never undoes what the database
    /// or another user set meanwhile; it fails if the row is gone.
    void Update();
    void Delete();
    /// Waits for whoever is writing the row, and keeps others from doing so until the transaction ends.
    void Lock();

    /// Whether the buffer stands for a row of the table.
    bool Stored() const { return stored_.has_value(); }
    bool Changed() const;
    /// Drops what was changed in the buffer.
    void Revert();

    void SetErrors(ErrorClass* errors) { errors_ = errors; }
    ErrorClass* Errors() const { return errors_; }

    /// Everything that the buffer holds, to be put back after it has been borrowed.
    struct Saved {
        std::vector<Value> fields;
        std::optional<std::vector<Value>> stored;
    };
    Saved SaveBuffer() const { return {fields(), stored_}; }
    void RestoreBuffer(const Saved& saved);

    // For lists, which write their own statements and fill the buffer from them.

    const TableInfo& Info() const { return table_; }
    const char* Prefix() const { return prefix_; }
    Binding Field(const ColumnInfo& column) const { return fieldOf(record_, column); }
    /// The column whose field this is, if it lies in this buffer.
    const ColumnInfo* ColumnOf(Binding field) const;
    /// The field of the column of this name, in any letter case, as a routine names it.
    Binding FieldNamed(std::string_view column) const;
    /// "INT4.TrNo"
    Sql SqlName(const ColumnInfo& column) const;
    /// "DBA.INTransHdr INT4"
    Sql SqlTable() const;
    /// Every column, in the order that Load expects.
    Sql SqlColumns() const;
    /// The condition that picks the buffer's row.
    Sql SqlKey() const;
    void Load(const Rows& rows, int row);

protected:
    ~FileManager() = default;

    Sql keyEquals(const std::vector<Value>& key) const;
    Rows select(const Sql& condition, bool firstOnly) const;
    void loadInto(void* record, const Rows& rows, int row) const;

private:
    static Binding fieldOf(void* record, const ColumnInfo& column);

    bool fetch(const Sql& condition);
    Rows run(const Sql& statement) const;
    Sql rowToWrite() const;
    std::vector<Value> fields() const;
    Value toStore(const ColumnInfo& column) const;
    void followRollback();
    [[noreturn]] void rowIsGone() const;

    Connection& db_;
    const TableInfo& table_;
    const char* prefix_;
    void* record_;
    std::optional<std::vector<Value>> stored_;
    ErrorClass* errors_ = nullptr;
};

/// A record buffer together with its manager: `INT4.TrNo` is a field, `INT4.Update()` stores it.
template <class Record>
class Table final : public Record, public FileManager {
public:
    Table(Connection& db, const TableInfo& table, const char* prefix)
        : FileManager(db, table, prefix, static_cast<Record*>(this)) {}

    /// The row with this primary key, read without disturbing the buffer.
    template <class... Key>
    std::optional<Record> Find(const Key&... key) const {
        return FindWhere(keyEquals({Value(key)...}));
    }
    template <class... Condition>
    std::optional<Record> FindWhere(const Condition&... condition) const {
        std::vector<Record> found = records(select(Sql(condition...), true));
        return found.empty() ? std::nullopt : std::optional(std::move(found.front()));
    }
    /// All rows that meet a condition, in key order, read without disturbing the buffer.
    template <class... Condition>
    std::vector<Record> FindAll(const Condition&... condition) const {
        return records(select(Sql(condition...), false));
    }

private:
    std::vector<Record> records(const Rows& rows) const {
        std::vector<Record> result(rows.size());
        for (int row = 0; row < rows.size(); ++row)
            loadInto(&result[row], rows, row);
        return result;
    }
};

} // namespace korva
