/*
 * Lets the forms treat three header tables as one by binding a Document, a set of references, to
 * the buffers of the chosen kind. The three factories choose the kind code and the buffers; the
 * key conditions and the line and approval checks then work from whatever row the header buffer
 * holds. The order functions at the end need no Document and query the order table by number.
 */
#include "document.h"

#include "codes.h"
#include "platform/beldu/beldu.h"

#include <fmt/core.h>

namespace korva {
namespace {

// A template, because the fields are bound by name from buffers of different types. The result
// refers to those buffers and to ctx, so it must not outlive them.
template <class Header, class Approvals>
Document documentIn(Context& ctx, std::string kind, std::string kindName, Header& header, FileManager& lines,
                    Approvals& approvals, FileManager& types, FileManager& typeUsers) {
    // Designated initialisers must keep the order in which Document declares its members; a new
    // field goes in at the same place in both.
    return {.ctx = ctx,
            .kind = std::move(kind),
            .kindName = std::move(kindName),
            .header = header,
            .lines = lines,
            .approvals = approvals,
            .types = types,
            .typeUsers = typeUsers,
            .SiteID = header.SiteID,
            .Sys = header.Sys,
            .PeriodID = header.PeriodID,
            .EntityID = header.EntityID,
            .TrNo = header.TrNo,
            .TrManualRef = header.TrManualRef,
            .TrManualRef2 = header.TrManualRef2,
            .TrDate = header.TrDate,
            .TrTime = header.TrTime,
            .TrType = header.TrType,
            .HeaderNote = header.HeaderNote,
            .FooterNote = header.FooterNote,
            .Added_by = header.Added_by,
            .Changed_by = header.Changed_by,
            .Approved = header.Approved,
            .Posted = header.Posted,
            .Printed = header.Printed,
            .Void_ = header.Void_,
            .row = {approvals.ApproverNo, approvals.ApproverID, approvals.Approved, approvals.GroupNo,
                    approvals.ApprovedDate}};
}

} // namespace

Document Document::inventory(Context& ctx, std::string kindName) {
    return documentIn(ctx, "IN", std::move(kindName), ctx.INT4, ctx.INT2, ctx.INT6, ctx.QZT, ctx.QZTU);
}

Document Document::hours(Context& ctx) {
    return documentIn(ctx, "MFH", "", ctx.HAH, ctx.HAD, ctx.HAA, ctx.MFTT, ctx.MFTU);
}

Document Document::machineUsage(Context& ctx) {
    return documentIn(ctx, "MFM", "", ctx.MCH, ctx.MCD, ctx.MCA, ctx.MFTT, ctx.MFTU);
}

Sql Document::keyIn(const FileManager& table) const {
    const Sql prefix = table.Prefix();
    return Sql("?.SiteID = ? and ?.Sys = ?", prefix, SiteID, prefix, Sys);
}

bool Document::hasLines() const {
    return ctx.sql.call("HasLines", kind, SiteID, Sys).integer() != 0;
}

// A header already marked approved answers from the buffer; otherwise GETDETAILAPPROVED is asked
// for the document's key and kind.
bool Document::lockedByApproval() const {
    return Approved == 1 || GETDETAILAPPROVED(ctx, SiteID, Sys, kind);
}

// Login and number are read at the time of the call, so the header buffer must still hold the
// document meant.
void writeAuditLine(const Document& document, const AuditTrail& trail, std::string_view action) {
    Context& ctx = document.ctx;
    const std::string text =
        fmt::format("Supervisor ({}) {} transaction no {}", ctx.GLO.CurrentLogin, action, document.TrNo);
    ctx.sql.call("QZInsert_QZExceptionLog", 0, text, trail.module, "Transaction", trail.documentName);
}

// Status 5 (closed) and 6 (posted) both count; 4 (received) does not.
bool orderClosed(Context& ctx, const std::string& orderNo) {
    return ctx.sql.exists("select from MF_OrderHdr where TransCode = ? and TrNo = ? and Status >= ? and Void_ = 0",
                          MfTransCode::ProductionOrder, orderNo, OrderStatus::Closed);
}

int orderStatus(Context& ctx, const std::string& orderNo) {
    return ctx.sql.integer("select Status from MF_OrderHdr where TrNo = ?", orderNo);
}

} // namespace korva
