#pragma once

#include "platform/thread/context.h"

namespace korva {

/// The document in a header buffer, whichever of the three header tables that is. It is a set of references, so it
/// always speaks of the row that the buffer holds now.
struct Document {
    /// `kindName` is the name under which the kind's extra fields are set up: "Issue Material".
    static Document inventory(Context& ctx, std::string kindName);
    static Document hours(Context& ctx);
    static Document machineUsage(Context& ctx);

    /// The condition that picks its rows in any table that hangs on it.
    Sql key() const { return Sql("SiteID = ? and Sys = ?", SiteID, Sys); }
    /// The same for a list, where the table goes by its prefix.
    Sql keyIn(const FileManager& table) const;

    bool hasLines() const;
    /// Approved, or on its way there: one approval is enough to lock it.
    bool lockedByApproval() const;
    /// Empty, or still the number that the database gave the new row.
    bool provisionalNumber() const { return TrNo.empty() || TrNo.starts_with(':'); }

    Context& ctx;
    std::string kind; ///< "IN", "MFH" or "MFM", as the approval and print routines want it.
    std::string kindName;

    FileManager& header;
    FileManager& lines;
    FileManager& approvals;
    FileManager& types;
    FileManager& typeUsers;

    std::string& SiteID;
    int& Sys;
    int& PeriodID;
    std::string& EntityID;
    std::string& TrNo;
    std::string& TrManualRef;
    std::string& TrManualRef2;
    Date& TrDate;
    Time& TrTime;
    std::string& TrType;
    std::string& HeaderNote;
    std::string& FooterNote;
    std::string& Added_by;
    std::string& Changed_by;
    int& Approved;
    int& Posted;
    int& Printed;
    int& Void_;

    /// The fields of the approval buffer.
    struct ApprovalRow {
        int& ApproverNo;
        std::string& ApproverID;
        int& Approved;
        int& GroupNo;
        Date& ApprovedDate;
    } row;
};

/// Where a kind of document files its audit lines.
struct AuditTrail {
    std::string module;
    std::string documentName;
};

/// Logs "Supervisor (<login>) <action> transaction no <TrNo>", whoever the user is.
void writeAuditLine(const Document& document, const AuditTrail& trail, std::string_view action);

/// The status of a production order; 0 when there is no such order.
int orderStatus(Context& ctx, const std::string& orderNo);
/// Whether a live production order of this number has been closed. A service order never counts.
bool orderClosed(Context& ctx, const std::string& orderNo);

} // namespace korva
