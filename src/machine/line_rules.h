#pragma once

#include "platform/thread/context.h"

// What the database is asked about the machine-usage line in MCD, and how that line is booked.
namespace korva::machine {

/// Whether any live document reports work on this operation of an order.
bool operationReported(Context& ctx, const std::string& orderNo, int operNo);
/// Whether the receipt, issue or hours made from the line have been approved.
bool lineDocumentApproved(Context& ctx);

/// What the line's machine step has made with this line, less what inspection has rejected of the order.
Decimal completedWithLine(Context& ctx);
/// Whether the line's quantity, in place of the stored one, is more than its step may make or than the step or
/// operation before has delivered.
bool overloads(Context& ctx, const record::MF_OrderHdr& order, const record::MF_OrderDtl& operation);

/// The refusal of a line that ends on a day without exchange rates, at which its documents could not be valued.
std::optional<Message> ratesMissing(Context& ctx);
/// Whether the document's type says which type its receipts get.
bool receiptTypeDefined(Context& ctx);

/// Keeps others from reporting to the line's order until the transaction ends.
void holdOrder(Context& ctx);
/// Stores the line and has the database make, change or remove its receipt and issue. It is to run atomically.
void bookLine(Context& ctx, const record::MF_OrderHdr& order);
/// Whether goods that left the order's last operation on this line have no receipt.
bool receiptMissing(Context& ctx, const record::MF_OrderDtl& operation);

} // namespace korva::machine
