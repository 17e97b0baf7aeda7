// These are meant for ThreadSanitizer, under which CI runs them: the two users really do work at the same moment.

#include "korva/issue.h"
#include "openers.h"

#include <future>

namespace korva::test {
namespace {

// Signs in two users and lets them do the same work on two threads, one on the test's own and one
// on a second.
class TwoThreads : public AllWindows {
protected:
    // Both users are signed in one after the other before the second thread starts. The same work
    // object is then called from both threads, so what it captures must stand being used by both.
    void atOnce(const std::function<void(ScriptedUser&, const std::string& login)>& work) {
        ScriptedUser& admin = signIn("ADMIN");
        ScriptedUser& manager = signIn("MANAGER");
        // The async policy forces a thread of its own. A deferred call would only run at get,
        // after the first user has finished.
        std::future<void> other = std::async(std::launch::async, [&] { work(manager, "MANAGER"); });
        work(admin, "ADMIN");
        // Waits for the second user and throws here whatever stopped it. If the first user throws
        // earlier, the future's destructor still waits, so the captured references outlive the
        // thread.
        other.get();
    }
};

TEST_F(TwoThreads, OpenEveryWindowAtOnce) {
    atOnce([](ScriptedUser& user, const std::string&) {
        for (const Opener& opener : openers()) {
            // The last request of a form only looks, so neither waits for the other's locks.
            ASSERT_TRUE(opener.open(user, opener.requests.back())) << opener.procedure;
            // What was opened may be a preview instead of a window, and each is left in its own
            // way before the next opener starts.
            if (user.waiting() == ScriptedUser::Waiting::Preview)
                user.closePreview(false);
            else
                user.key(Input::Action::Escape);
        }
    });
}

TEST_F(TwoThreads, EachKeepsLinesAndRemarksToItsOwnIssue) {
    constexpr int kIssuesEach = 5;
    atOnce([](ScriptedUser& user, const std::string& login) {
        user.context().GLO.ImmediateApprove = 0;
        user.open(TMATERIALISSUE);
        for (int issue = 0; issue < kIssuesEach; ++issue) {
            user.press("INSERT");
            user.type("INT4:ORDERNO", "PO-BAGS");
            user.press("INSERT");
            user.type("INT2:ORDERLINENO", "10");
            user.type("INT2:ITEMID", "FILM");
            user.type("INT2:QTYUSED", "1");
            user.press("OK");
            user.expect("Issued quantity is greather than required quantity");
            user.press("INSERT:2");
            // The login serves as the remark, so that the query below can compare it with the user
            // who added the issue.
            user.write("QZAR:REMARKS", login);
            user.press("OK");
            user.press("OK");
        }
    });

    // An issue counts only if it has a line and a remark equal to its own user's login. One whose
    // line or remark went astray drops out, and the count falls below 2 * 5 = 10. Counting
    // distinct numbers keeps the joins from counting an issue twice, and exposes two issues that
    // got the same number.
    EXPECT_EQ(sql.integer("select count(distinct h.TrNo) from INTransHdr h join INTransDtl d using (SiteID, Sys) "
                          "join QZAdditionalRemarks r using (SiteID, Sys) "
                          "where h.OrderNo = 'PO-BAGS' and h.TrNo like 'IM%' and r.Remarks = h.Added_by"),
              2 * kIssuesEach);
}

} // namespace
} // namespace korva::test
