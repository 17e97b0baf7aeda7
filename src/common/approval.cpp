/*
 * Carries out approving and unapproving for every path, and holds the checks that the paths are
 * put together from. Both actions go through mark, which stores the header, runs the checks,
 * writes the approval row and reads the header back, all in one transaction; a refusal rolls
 * everything back and is shown afterwards. The checks share the Verdict type, where an empty value
 * means no objection. They read the document's header and the row in its approval buffer, so the
 * right row must be in that buffer before approve or unapprove is called.
 */
#include "approval.h"

#include "codes.h"

#include <fmt/core.h>

#include <algorithm>

namespace korva {
namespace {

Verdict firstRefusal(const Document& document, const std::vector<Check>& checks) {
    // A verdict refuses by being there, not by having a text: one that only names a field stops
    // the action too. Later checks are not run, so their order decides which refusal the user
    // sees.
    for (const Check& check : checks)
        if (Verdict refusal = check(document))
            return refusal;
    return {};
}

void show(Window& window, const Refusal& refusal) {
    if (!refusal.message.text.empty())
        window.tell(refusal.message);
    if (refusal.field)
        window.selectField(refusal.field);
}

/// Thrown to roll back what a refused mark stored on the way.
struct Withdrawn {};

bool mark(Window& window, const Document& document, const ApprovalPath& path, bool approved,
          const std::function<void()>& log) {
    // Kept outside the transaction, so that it outlives the rollback and the message is shown with
    // no transaction open.
    Verdict refusal;
    try {
        document.ctx.db.atomically([&] {
            // The header goes first, since an approval freezes it; the checks then judge what was typed as it would
            // be approved, and a refusal takes it back with the rest.
            document.header.Lock();
            document.header.Update();
            if ((refusal = firstRefusal(document, path.checks)))
                throw Withdrawn{};
            document.approvals.Update();
            document.row.Approved = approved ? 1 : 0;
            // Clearing a mark also empties its date.
            document.row.ApprovedDate = approved ? Date::today() : Date();
            document.approvals.Update();
            // Logged inside the transaction, so no audit line remains for a mark that was rolled
            // back.
            log();
            // The database sets the header's flag from the approval rows, so the buffer is out of
            // date until it is read again. The second reread below does the same for whatever
            // alongside has written.
            document.header.Reread();
            if (path.alongside) {
                path.alongside(document);
                document.header.Reread();
            }
        });
    } catch (const Withdrawn&) {
        // Withdrawn is thrown only once refusal is set, so it can be dereferenced. Other
        // exceptions are not caught here and reach the caller.
        show(window, *refusal);
        return false;
    }
    // Runs after the transaction, so an error in here no longer undoes the mark.
    if (path.afterwards)
        path.afterwards(document);
    return true;
}

/// Whether the approver so many places further on has approved; nothing when there is no such approver.
std::optional<bool> neighbourApproved(const Document& document, int distance) {
    // The neighbour is found by exact number: for approver 3, a distance of -1 looks for number 2
    // and a distance of 1 for number 4.
    const Value approved =
        document.ctx.sql.value("select Approved from ? where ? and ApproverNo = ?", document.approvals.SqlTable(),
                               document.key(), document.row.ApproverNo + distance);
    return approved.null() ? std::nullopt : std::optional(approved.integer() == 1);
}

/// Asks the database whose turn it is. A question that fails is shown, and counts as no.
template <class... Approver>
bool groupsAllow(const Document& document, const char* routine, const Approver&... approver) {
    Context& ctx = document.ctx;
    // Stays 0 when the call fails, which is how a failed question comes to count as no.
    int allowed = 0;
    attempt(
        ctx,
        [&] { allowed = ctx.sql.call(routine, document.SiteID, document.Sys, document.kind, approver...).integer(); },
        "");
    return allowed != 0;
}

const char* wayName(ApprovalWay way) {
    switch (way) {
    case ApprovalWay::Browse:
        return "Browse";
    case ApprovalWay::Form:
        return "Form";
    case ApprovalWay::Immediate:
        return "Immediate";
    }
    // Reached only by a value outside the cases above. The names go to the database's
    // ApprovalFault, so they must agree with what it knows.
    throw std::logic_error("An approval way without a name");
}

/// What every path of a way says. A form puts the focus on an empty required extra field; the others tell of it.
Words sharedWords(ApprovalWay way) {
    Words words{{"MalformedNumber", warning("Cannot approve document with malformed transaction number (:nnn...).")},
                {"NoLines", warning("Access denied !|Transaction detail is empty.")},
                {"LineWithoutQuantity", warning("Access denied !|One or more item(s) has no quantity.")}};
    // The empty message makes show skip the text and only select the field. An immediate approval
    // gets no words for this reason, so its path must bring its own if the database can answer
    // with it.
    if (way == ApprovalWay::Form)
        words.push_back({"ExtraFieldEmpty", {}});
    if (way == ApprovalWay::Browse)
        words.push_back({"ExtraFieldEmpty", warning("Access denied !|One or more extra fields has not been set.")});
    return words;
}

int askAboutIssue(Context& ctx, const char* routine) {
    return ctx.sql.call(routine, ctx.INT4.SiteID, ctx.INT4.Sys, ctx.INT4.OrderNo).integer();
}

} // namespace

// Judges only: unlike mark, it opens no transaction and stores nothing.
bool passes(Window& window, const Document& document, const std::vector<Check>& checks) {
    if (const Verdict refusal = firstRefusal(document, checks)) {
        show(window, *refusal);
        return false;
    }
    return true;
}

bool fetchOwnApprovalRow(const Document& document) {
    return document.approvals.TryFetchWhere("? and ApproverID = ?", document.key(), document.ctx.GLO.CurrentLogin);
}

bool approve(Window& window, const Document& document, const ApprovalPath& path) {
    return mark(window, document, path, true, [] {});
}

bool unapprove(Window& window, const Document& document, const ApprovalPath& path, const AuditTrail& trail) {
    return mark(window, document, path, false, [&] {
        // The row still names its approver after the mark is cleared, so this tells whether
        // somebody else's was taken away.
        if (document.row.ApproverID != document.ctx.GLO.CurrentLogin)
            writeAuditLine(document, trail, "unapproves");
    });
}

std::optional<record::QZAPPROVALSETDTL> approvalSetLine(const Document& document) {
    return document.ctx.QZA2.FindWhere("PK = (select GetPK_Approval(?, ?, ?))", document.SiteID, document.Sys,
                                       document.kind);
}

void followUpMachineUsage(const Document& document) {
    // The direction is not passed, so the new mark must be stored before this call.
    document.ctx.sql.call("MF_MCHApproveImpact", document.SiteID, document.Sys, document.ctx.GLO.CurrentLogin);
}

void warnOfShortBackflush(const Document& document, MessageIcon icon) {
    if (document.Approved != 1)
        return;
    // The database says so in the footer note, unless the user's own text has left no room.
    if (document.FooterNote.find("BACKFLUSH ISSUE MATERIAL NOT COMPLETED") != std::string::npos ||
        document.ctx.sql.call("BackflushFallsShort", document.SiteID, document.Sys).integer() != 0)
        document.ctx.tell({"One or more item of materials have insufficient quantity for backflush", "Warning", icon});
}

Check refusedByRules(ApprovalWay way, Words own) {
    // The shared words are added behind the path's own, and the search below takes the first
    // match. A path that words NoLines itself therefore overrides the shared text.
    std::ranges::move(sharedWords(way), std::back_inserter(own));
    return [way, words = std::move(own)](const Document& document) -> Verdict {
        const Rows fault =
            document.ctx.db.run("select Reason, Field from DBA.ApprovalFault(?, ?, ?, ?, ?)", document.kind,
                                document.SiteID, document.Sys, wayName(way), document.kindName);
        const std::string reason = fault.at(0, 0).text();
        if (reason.empty())
            return {};
        const auto worded = std::ranges::find(words, reason, &Wording::reason);
        // A reason without words is a programming error and not a refusal, so it is thrown and not
        // shown as a verdict.
        if (worded == words.end())
            throw std::logic_error(fmt::format("A path of approval has no words for {}", reason));
        const Binding field = fault.at(0, 1).null() ? Binding() : document.header.FieldNamed(fault.at(0, 1).text());
        return Refusal(worded->message, field);
    };
}

Verdict approversTurn(const Document& document) {
    const auto set = approvalSetLine(document);
    if (!set || set->Sequential != 1)
        return {};
    if (set->Group_ != 0) {
        if (!groupsAllow(document, "QZ_AllowedToApprove", document.row.ApproverNo, document.row.GroupNo))
            return warning("Access denied !|Another group must approve first.");
    } else if (!neighbourApproved(document, -1).value_or(true)) {
        return warning("Access denied !|Another user must approve first.");
    }
    return {};
}

Check unapproversTurn(std::string groupText) {
    return [groupText = std::move(groupText)](const Document& document) -> Verdict {
        const auto set = approvalSetLine(document);
        if (!set || set->Sequential != 1)
            return {};
        if (set->Group_ != 0) {
            if (!groupsAllow(document, "QZ_AllowedToUnApprove", document.row.GroupNo))
                return warning(groupText);
        } else if (neighbourApproved(document, 1).value_or(false)) {
            return warning("Access denied !|Another user must unapprove first.");
        }
        return {};
    };
}

Check orderNotClosed(const std::string& orderNo, std::string text) {
    // The order number is held by reference and read when the check runs, so the string must
    // outlive the check. The text is the check's own.
    return [&orderNo, text = std::move(text)](const Document& document) -> Verdict {
        if (orderClosed(document.ctx, orderNo))
            return Message{text, "Failed!", MessageIcon::Stop};
        return {};
    };
}

Verdict extraFieldsFilled(const Document& document) {
    Context& ctx = document.ctx;
    if (document.Approved == 1 || document.Void_ == 1)
        return {};
    // What the header holds is being typed, so the database says only which fields are required.
    const Binding fields[] = {ctx.INT4.String1, ctx.INT4.String2, ctx.INT4.String3, ctx.INT4.String4};
    const Rows required = ctx.db.run("select Field from DBA.RequiredExtraFields(?) Field", document.kindName);
    for (int row = 0; row < required.size(); ++row)
        if (const Binding field = fields[required.at(row).integer() - 1]; field.blank())
            return Refusal(field);
    return {};
}

bool issuesUnplannedItem(Context& ctx) {
    return askAboutIssue(ctx, "MF_ItemInPlanbyPDO") > 0;
}

bool issuesOverPlan(Context& ctx) {
    // Here 0 means yes, the reverse of the question above.
    return askAboutIssue(ctx, "MF_QtyIssueAppException") == 0;
}

} // namespace korva
