#pragma once

#include "platform/sql/statement.h"

namespace korva {

/// What inspections that are not void have rejected of a receipt, whichever of its lines they name.
inline Sql rejectedOfReceipt(const Sql& receiptNo) {
    return Sql("(select coalesce(sum(d.QT), 0) from INTransDtl d join INTransHdr h using (SiteID, Sys) "
               "where h.TransCode = 6 and h.Mf = 3 and h.Void_ = 0 and d.OrderNo = ?)",
               receiptNo);
}

} // namespace korva
