/*
 * Hands the shared number change the header INT4, with its TrNo as the number to replace.
 */
#include "common/number_change.h"
#include "korva/entry.h"

namespace korva {

void CHANGETRANSACTIONNO() {
    runNumberChange([](Context& ctx) {
        return NumberChange{.name = "ChangeTransactionNo", .header = ctx.INT4, .number = ctx.INT4.TrNo};
    });
}

} // namespace korva
