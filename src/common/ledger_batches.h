#pragma once

#include "platform/sql/statement.h"

namespace korva {

/// The rows of a drop list of the ledger batches that a login may post to.
inline Sql batchesOf(const std::string& login) {
    return Sql("select BatchID, Description from DBA.GLBATCH join DBA.GLBATCHUSERS using (BatchID) "
               "where LoginID = ? order by BatchID",
               login);
}

} // namespace korva
