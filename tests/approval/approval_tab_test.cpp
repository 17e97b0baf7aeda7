/*
 * Checks that an approver can approve from the Approval tab of a form that was opened only for
 * viewing. For several document forms the test finds a document whose turn has come, signs in as
 * its approver, loads the record and presses the button. It reads the mark from the database both
 * before and after the window closes, because a mark that lived only in the form's own transaction
 * would be lost on closing.
 */
#include "korva/hours.h"
#include "korva/inspection.h"
#include "korva/issue.h"
#include "korva/machine.h"
#include "support/plant.h"

namespace korva::test {
namespace {

class ApprovalTab : public Plant {
protected:
    struct Waiting {
        std::string number;
        std::string approver;
    };

    /// The first document of a kind that one of its approvers may approve now.
    Waiting firstWaiting(const char* kind, const char* which) {
        // The condition in which is wrapped in Sql to become part of the statement, while kind is
        // bound as a value. Ordering by number and then by approver makes the pick repeatable.
        const Rows rows =
            db.run("select d.TrNo, a.ApproverID from AnyDocument d join AnyApproval a using (Kind, SiteID, Sys) "
                   "where d.Kind = ? and ? and d.Approved = 0 and d.Void_ = 0 and a.Approved = 0 "
                   "and QZ_AllowedToApprove(d.SiteID, d.Sys, d.Kind, a.ApproverNo, a.GroupNo) = 1 "
                   "order by d.TrNo, a.ApproverNo limit 1",
                   kind, Sql(which));
        // A fatal assertion cannot be used in a function that returns a value, so an empty result
        // is recorded as a failure and an empty Waiting is returned.
        EXPECT_FALSE(rows.empty()) << kind << " " << which;
        return rows.empty() ? Waiting{} : Waiting{rows.at(0, 0).text(), rows.at(0, 1).text()};
    }

    // Looks at this approver's own row rather than at the document's Approved, which may still be
    // 0 while other approvers are due.
    bool marked(const Waiting& document) {
        return sql.exists("select from AnyDocument d join AnyApproval a using (Kind, SiteID, Sys) "
                          "where d.TrNo = ? and a.ApproverID = ? and a.Approved = 1",
                          document.number, document.approver);
    }
};

TEST_F(ApprovalTab, AnApproverApprovesADocumentOpenedForView) {
    const struct {
        const char* form;
        const char* kind;
        const char* which;
        // Loads the record into the buffer of the table that the form works on; this has to happen
        // in the approver's own context before the form opens.
        std::function<void(Context&, const std::string&)> fetch;
        void (*procedure)();
    } cases[] = {
        {"issue", "IN", "d.TransCode = 6 and d.Offered",
         [](Context& ctx, const std::string& number) { ctx.INT4.TryFetchWhere("TrNo = ?", number); },
         [] { FMATERIALISSUE(0); }},
        {"inspection", "IN", "d.TransCode = 6 and not d.Offered",
         [](Context& ctx, const std::string& number) { ctx.INT4.TryFetchWhere("TrNo = ?", number); },
         FINSPECTIONRECEIVE},
        {"machine usage", "MFM", "true",
         [](Context& ctx, const std::string& number) { ctx.MCH.TryFetchWhere("TrNo = ?", number); }, FMACHINEUSED},
        {"hours", "MFH", "true",
         [](Context& ctx, const std::string& number) { ctx.HAH.TryFetchWhere("TrNo = ?", number); }, FHoursAccounting},
    };
    for (const auto& [form, kind, which, fetch, procedure] : cases) {
        SCOPED_TRACE(form);
        const Waiting document = firstWaiting(kind, which);
        ScriptedUser& approver = signIn(document.approver);
        fetch(approver.context(), document.number);
        approver.open(procedure, Request::View);
        approver.highlight("LIST:2", "Approver ID", document.approver);
        approver.press("APPROVE");
        // The message is optional because it depends on stock, but any other text fails the test.
        // It has to be answered before the tab can be read.
        if (approver.waiting() == ScriptedUser::Waiting::Message)
            approver.expect("insufficient quantity for backflush");
        EXPECT_TRUE(marked(document));
        EXPECT_EQ(approver.cell("LIST:2", "A"), "1");
        approver.press("OK");
        EXPECT_EQ(approver.openWindows(), 0);
        EXPECT_TRUE(marked(document)) << "closing the view keeps the mark";
    }
}

} // namespace
} // namespace korva::test
