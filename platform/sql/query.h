#pragma once

#include "file_manager.h"

#include <vector>

namespace korva {

/// Which rows a list shows. Each table goes by its record prefix:
///
///     from(MFOD3).join(MFOH2, "MFOH2.SiteID = MFOD3.SiteID and MFOH2.Sys = MFOD3.Sys").where("MFOH2.TrNo = ?", order)
///
/// Joins are outer joins: a row stays in the list when it has no related row. An extension is not: it holds more of
/// each row under the same key, and a list sorted by one of its columns pages through that table's own index.
struct Query {
    struct Join {
        FileManager* table;
        Sql on;
        bool many;
        bool extension = false;
    };

    /// Joins a table in which each row finds at most one other.
    Query join(FileManager& related, Sql on) && {
        joins.push_back({&related, std::move(on), false});
        return std::move(*this);
    }
    /// Joins a table that has a row for each row of the first, under the same key.
    Query extend(FileManager& extension, Sql on) && {
        joins.push_back({&extension, std::move(on), false, true});
        return std::move(*this);
    }
    /// Joins a table in which a row may find several others; it is then listed once for each.
    Query joinMany(FileManager& related, Sql on) && {
        joins.push_back({&related, std::move(on), true});
        return std::move(*this);
    }
    template <class... Condition>
    Query where(const Condition&... condition) && {
        conditions.emplace_back(condition...);
        return std::move(*this);
    }
    /// Lists only once the rows that differ in nothing the list shows or carries.
    Query distinct() && {
        distinctRows = true;
        return std::move(*this);
    }

    FileManager* table = nullptr;
    std::vector<Join> joins;
    std::vector<Sql> conditions;
    bool distinctRows = false;
};

inline Query from(FileManager& table) {
    return {.table = &table};
}

} // namespace korva
