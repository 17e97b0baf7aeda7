#pragma once

// What the numbers in the tables mean. They are plain whole numbers, so that they compare with fields and bind into
// SQL.
namespace korva {

/// TransCode of an inventory document and of its lines.
namespace TransCode {
inline constexpr int Receipt = 5;
inline constexpr int Issue = 6; ///< Also an inspection, which takes its rejects out of stock.
inline constexpr int Transfer = 20;
inline constexpr int TransferLine = 21;
} // namespace TransCode

/// Mf of an inventory document.
namespace MfMark {
inline constexpr int ShopFloor = 1;
inline constexpr int Inspection = 3;
} // namespace MfMark

/// TransCode of a manufacturing transaction type, and of the orders and documents of that type.
namespace MfTransCode {
inline constexpr int ProductionOrder = 1;
inline constexpr int ServiceOrder = 2;
inline constexpr int Hours = 4;
inline constexpr int MachineUsage = 5;
} // namespace MfTransCode

namespace OrderStatus {
inline constexpr int Planned = 1; ///< So is an order of a lower status.
inline constexpr int NotYetOpen = 2;
inline constexpr int Running = 3;
inline constexpr int Received = 4; ///< Still running; goods have come in, so it may be closed.
inline constexpr int Closed = 5;
inline constexpr int Posted = 6;
} // namespace OrderStatus

/// Type_ of a cost code.
namespace CostType {
inline constexpr int Labor = 1;
inline constexpr int Activity = 4;
} // namespace CostType

/// What a machine-usage or hours line records.
namespace LineType {
inline constexpr int Operation = 1;
inline constexpr int Activity = 2;
} // namespace LineType

/// NextOperNo of an order's last operation.
inline constexpr int kLastOperation = 99999;

} // namespace korva
