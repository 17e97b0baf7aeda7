#pragma once

#include "platform/thread/context.h"

namespace korva {

/// An accounting period as the shop floor sees it. One that does not exist closes nothing and has no dates.
struct Period : record::QZPeriod {
    /// Documents can no longer be entered, changed, deleted or posted.
    bool closedForEntry() const { return Status == 1 || Status == 2; }
    /// Any other status also stops approving and unposting.
    bool open() const { return Status == 0; }

    bool exists = false;
};

Period periodOf(Context& ctx, int id);

inline Period currentPeriod(Context& ctx) {
    return periodOf(ctx, ctx.GLO.CurrentPeriod);
}

/// The refusal of a document date that lies outside the current period.
std::optional<Message> outsideCurrentPeriod(Context& ctx, Date date);

} // namespace korva
