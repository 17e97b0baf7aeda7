#pragma once

#include "platform/thread/context.h"

// Entry of the lots of the stored line in INT2. The request and, unless one is added, the lot in INTL come from the
// line's lot list. The database makes the line's quantity the total of its lots.
namespace korva {

/// Starts a new lot in INTL with the key, item, location, period, kind and unit of the line.
void primeLot(Context& ctx);

struct LotEntry {
    const char* name;
    /// Narrows the lots in stock (vIL) that can be chosen.
    Sql offered;
    /// The most that the lots may add up to, in the inventory unit.
    Decimal available;
};

/// The whole body of a lot procedure. A line that brings stock in may name any lot, in any quantity.
void runLotForm(const LotEntry& entry);

/// Any lot in stock at the line's location. The first three arguments mean nothing to shop-floor documents.
void FINTRANSLOT(int, int, int, Decimal stockAvailable);
/// The lots of an inspection line: those that one line of a receipt brought in. `remaining` is what the line may still
/// reject on top of its stored lots, in the inventory unit.
void FINTRANSLOT_IO(const std::string& receiptNo, int receiptLine, Decimal remaining);

} // namespace korva
