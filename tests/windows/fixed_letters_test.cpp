#include "korva/approval.h"
#include "openers.h"
#include "platform/ui/letters.h"
#include "sight.h"

#include <map>
#include <ranges>

namespace korva::test {
namespace {

using Action = Input::Action;
using testing::IsEmpty;

/// The letter of each page of these tabs, by its caption without it.
std::map<std::string, char> lettersOfPages(const ScriptedUser& user, const std::string& tabs) {
    std::map<std::string, char> letters;
    for (const int page : user.control(tabs).children) {
        const ControlView& view = user.window().controls[page];
        std::string words = view.text;
        std::erase(words, '&');
        letters[words] = acceleratorIn(view.text);
    }
    return letters;
}

// The kinds are in sight over every desk. Their letters once followed the order in which the pages were visited, and
// one of them took the letter of a desk's own page.
TEST_F(AllWindows, TheWorkbenchsKindsKeepTheirLettersWhicheverIsVisitedAndShareNone) {
    ScriptedUser& user = signIn("MANAGER");
    user.open(TPendingApproval);
    const std::map<std::string, char> kinds = lettersOfPages(user, "SHEET5");
    EXPECT_EQ(std::ranges::count(kinds | std::views::values, 0), 0) << testing::PrintToString(kinds);
    for (const char* kind : {"Production Request", "Production Order", "Hour Accounting", "Inspection Sheet",
                             "Transfer", "Hour Accounting", "Machine Used", "Production Request", "Receipt"}) {
        SCOPED_TRACE(kind);
        user.choose("SHEET5", kind);
        EXPECT_THAT(flawsOf(user.window()), IsEmpty());
        EXPECT_EQ(lettersOfPages(user, "SHEET5"), kinds);
    }
}

TEST_F(AllWindows, TheHeaderFormsGiveTheirFirstPageAndCancelALetter) {
    ScriptedUser& user = signIn("ADMIN");
    for (const char* form : {"FMATERIALISSUE", "FPRODUCTRECEIPT", "FHoursAccounting", "FINSPECTIONRECEIVE"}) {
        for (const Request request : {Request::Insert, Request::Change}) {
            SCOPED_TRACE(testing::Message() << form << " " << static_cast<int>(request));
            const Opener& opener = *std::ranges::find(openers(), form, &Opener::procedure);
            ASSERT_TRUE(opener.open(user, request));
            const ControlView& tabs = user.control("CURRENTTAB");
            EXPECT_EQ(user.window().controls[tabs.children.front()].text, "&ID");
            EXPECT_EQ(acceleratorIn(user.control("CANCEL").text), 'L');
            EXPECT_THAT(flawsOf(user.window()), IsEmpty());
            user.key(Action::Escape);
            if (user.waiting() == ScriptedUser::Waiting::Question)
                user.answer("", true);
        }
    }
}

} // namespace
} // namespace korva::test
