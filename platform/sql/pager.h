#pragma once

#include "query.h"

#include <optional>
#include <span>
#include <vector>

namespace korva {

/// Reads the rows of a query a page at a time. A page is found by the key of the row next to it, not by an offset, so
/// the end of a million rows is as near as their start.
class Pager {
public:
    /// A row of a page. It begins with all columns of the query's first table.
    struct Row {
        Rows page;
        int index;

        Value at(int slot) const { return page.at(index, slot); }
    };
    enum class Direction { Down, Up };

    Pager(Connection& db, Query query);

    /// Has a field of one of the query's tables read with every row, and tells the slot in which it arrives.
    int select(Binding field);
    /// The same for a computed value.
    int select(Sql expression);

    const ColumnInfo& columnOf(int slot) const { return *slots_[slot].column; }
    const Sql& expressionOf(int slot) const { return slots_[slot].expression; }
    FileManager& table() const { return *query_.table; }

    /// Rows that are equal in this slot, or all rows when there is none, come in key order.
    /// `anyCase` sorts a text by its capitals, so that the index which finds a prefix also gives the order.
    void sortBy(std::optional<int> slot, bool descending, bool anyCase = false);
    /// A condition on top of the query's own.
    void narrow(Sql condition) { narrowing_ = std::move(condition); }

    /// Up to `count` rows, nearest first: those beyond `from`, or without it those at the top (Down) or bottom (Up).
    std::vector<Row> read(Direction direction, const Row* from, int count);
    /// The first row that also meets `condition`.
    std::optional<Row> find(const Sql& condition);
    /// The condition that only this row meets.
    Sql identityOf(const Row& row);
    bool same(const Row& a, const Row& b);

    /// Puts a row into the buffers: the whole record of the first table, the selected fields of the others.
    void load(const Row& row) const;

private:
    struct Slot {
        Sql expression;
        const ColumnInfo* column = nullptr;
        FileManager* table = nullptr;
    };

    /// One of the values that rows are put in order by.
    struct Term {
        int slot;
        bool anyCase = false;
    };

    const std::vector<int>& identity();
    int selectForIdentity(FileManager& table, const ColumnInfo& column);
    std::vector<Term> ordering();
    bool extends(const FileManager* table) const;
    /// The table whose index gives the order: the first, or the extension that the list is sorted by.
    const FileManager* sortedTable() const;
    bool mayBeNull(int slot) const;
    Sql beyond(const Row& row, std::span<const Term> terms, bool ascending) const;
    void fetch(const Sql& condition, bool ascending, int count, std::vector<Row>& rows);

    Connection& db_;
    Query query_;
    std::vector<Slot> slots_;
    std::vector<int> identity_;
    std::vector<std::pair<const FileManager*, std::vector<int>>> extensionKeys_;
    std::optional<int> sortSlot_;
    bool descending_ = false;
    bool anyCase_ = false;
    Sql narrowing_;
};

} // namespace korva
