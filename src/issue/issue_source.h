#pragma once

#include "platform/thread/context.h"

// What an issue is made against: a production order, or one finished-goods receipt of it.
namespace korva {

/// The order of this number, if it is approved, running and in the user's ranges.
std::optional<record::MF_OrderHdr> runningOrderInRanges(Context& ctx, const std::string& orderNo);
/// Whether the user may issue to this order at this work centre.
bool mayIssueTo(Context& ctx, const record::MF_OrderHdr& order, const std::string& workCenter);

/// The receipt of this number, if it lies in the user's ranges, its order is running and no live issue is based on it.
std::optional<record::INTransHdr> receiptToIssueFor(Context& ctx, const std::string& receiptNo);

/// Whether the order passes the work centre and is of a type that the login may use.
bool orderIsUsersAt(Context& ctx, const std::string& orderNo, const std::string& workCenter);

/// The location of the work centre at which the order starts.
std::string firstWorkCenterLocation(Context& ctx, const std::string& orderNo);
/// The order's own location, provided that it has a machine step.
std::string machinedOrderLocation(Context& ctx, const std::string& orderNo);

/// What the form shows of the source.
struct SourceDisplay {
    std::string itemId;
    std::string itemDescription;
    std::string machineId;
    std::string machineDescription;
};
/// The item is that of the receipt's first line, or without a receipt the order's. The machine is the order's first.
SourceDisplay describeSource(Context& ctx, const std::string& orderNo, const std::string& receiptNo);

} // namespace korva
