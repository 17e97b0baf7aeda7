#pragma once

#include "platform/sql/statement.h"

namespace korva {

/// A receipt line's quantity less all that inspections have rejected of its receipt, whichever line they name.
/// Goods received in boxes may be rejected in pieces, so it is in the inventory unit; a volume item goes by its count.
inline Sql leftToInspect(const Sql& receiptNo, const Sql& lineNo) {
    return Sql("(select case i.VolumeItem when 1 then r.QT - rejected.QT else r.Qty - rejected.Qty end "
               "from INTransHdr receipt join INTransDtl r using (SiteID, Sys) join INItem i using (ItemID), "
               "lateral (select coalesce(sum(d.QT), 0) QT, coalesce(sum(d.Qty), 0) Qty "
               "from INTransDtl d join INTransHdr h using (SiteID, Sys) "
               "where h.TransCode = 6 and h.Mf = 3 and h.Void_ = 0 and d.OrderNo = receipt.TrNo) rejected "
               "where receipt.TrNo = ? and r.LineNo = ?)",
               receiptNo, lineNo);
}

} // namespace korva
