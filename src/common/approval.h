#pragma once

#include "document.h"
#include "platform/ui/window.h"

// Approving is marking one's own approval row; the database sets the header's flag from the rows. A document can be
// approved from its browse, from its form's tab, at once on OK and from the workbench. These paths differ only in their
// checks, and in what goes with the mark.
namespace korva {

/// Why an action does not go ahead: a message, a field that gets the focus, or both.
struct Refusal {
    Refusal(Message message, Binding field = {}) : message(std::move(message)), field(field) {}
    explicit Refusal(Binding field) : field(field) {}

    Message message;
    Binding field;
};
using Verdict = std::optional<Refusal>;

/// Looks at a document and, where it matters, at the row in its approval buffer.
using Check = std::function<Verdict(const Document&)>;

/// Makes the checks in order and shows the first refusal. True when there is none.
bool passes(Window& window, const Document& document, const std::vector<Check>& checks);

struct ApprovalPath {
    std::vector<Check> checks;
    /// Writes that succeed or fail together with the mark. The header has been read again by then.
    std::function<void(const Document&)> alongside;
    /// Runs when all is stored, and may talk to the user.
    std::function<void(const Document&)> afterwards;
};

/// Reads the login's approval row into the buffer. False when the login is no approver of the document.
bool fetchOwnApprovalRow(const Document& document);

/// Marks the row in the approval buffer, after storing what was changed in the header. False after a refusal.
bool approve(Window& window, const Document& document, const ApprovalPath& path);
/// Clears it again. Clearing somebody else's row, which only a supervisor can, is logged.
bool unapprove(Window& window, const Document& document, const ApprovalPath& path, const AuditTrail& trail);

/// The line of the approval set that governs the document, if there is one.
std::optional<record::QZAPPROVALSETDTL> approvalSetLine(const Document& document);

/// Makes the hours and the rest of the backflush once machine usage is approved, and takes them back when it is not.
void followUpMachineUsage(const Document& document);
/// Tells the approver when stock did not cover the backflush. The header must have been read after the follow-up.
void warnOfShortBackflush(const Document& document, MessageIcon icon);

// What stands against the document itself is for the database to say, by the rules of the way it is approved; a path
// only words it.

/// The ways by which a window approves a document. The workbench has a way of its own, and words it in the database.
enum class ApprovalWay { Browse, Form, Immediate };

/// How a path words one reason of the database's: an empty text only puts the focus on the field that it names.
struct Wording {
    std::string reason;
    Message message;
};
using Words = std::vector<Wording>;

/// Asks the database what stands against approving the document this way, and words it: first by the path's own
/// words, then by those that every path of the way shares. The header must have been stored, as `approve` does.
Check refusedByRules(ApprovalWay way, Words own = {});

// Checks for every kind of document.

/// In a sequential set, the approver or the groups before this one must have approved.
Verdict approversTurn(const Document& document);
/// In a sequential set, nobody after this approver may have approved. The text is the refusal by a set with groups.
Check unapproversTurn(std::string groupText = "Access denied !|Another user must unapprove first.");
/// Refuses with this text under "Failed!" when the production order is closed.
Check orderNotClosed(const std::string& orderNo, std::string text);

/// A form's check of the required header extra fields on OK, on what is being entered: the first empty one gets the
/// focus, without a message. The database says which are required, for every path alike.
Verdict extraFieldsFilled(const Document& document);

// How the issue in INT4 stands against its order's plan.

bool issuesUnplannedItem(Context& ctx);
/// Over the plan, and no approver has accepted that yet.
bool issuesOverPlan(Context& ctx);

} // namespace korva
