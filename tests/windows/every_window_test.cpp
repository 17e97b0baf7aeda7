#include "openers.h"
#include "ruler.h"
#include "sight.h"

#include <filesystem>
#include <fmt/core.h>
#include <fstream>
#include <regex>
#include <set>

namespace korva::test {
namespace {

using Action = Input::Action;
using Waiting = ScriptedUser::Waiting;
using testing::IsEmpty;

/// A procedure that may open a window returns nothing, takes no Context, and begins with a capital.
std::set<std::string> exportedProcedures() {
    const std::regex declaration(R"(^void ([A-Z]\w*)\((?!Context))");
    std::set<std::string> procedures;
    for (const char* folder : {"src/include/korva", "platform/taspo", "platform/vardolinek", "platform/grendo"}) {
        for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(KORVA_SOURCES) / folder)) {
            std::ifstream header(file.path());
            std::smatch match;
            for (std::string line; file.path().extension() == ".h" && std::getline(header, line);)
                if (std::regex_search(line, match, declaration))
                    procedures.insert(match[1]);
        }
    }
    return procedures;
}

TEST(Openers, CoverEveryExportedProcedure) {
    std::set<std::string> listed;
    for (const Opener& opener : openers())
        listed.insert(opener.procedure);
    EXPECT_THAT(listed, testing::ContainerEq(exportedProcedures()));
}

/// The controls at which a key stops until the focus is back where it was.
std::vector<int> roundOf(ScriptedUser& user, Action key) {
    std::vector<int> stops{user.window().focus};
    while (stops.size() <= user.window().controls.size()) {
        user.key(key);
        if (user.window().focus == stops.front())
            return stops;
        stops.push_back(user.window().focus);
    }
    ADD_FAILURE() << "Tab does not come round to " << user.window().controls[stops.front()].name;
    return stops;
}

void checkPageInFront(ScriptedUser& user) {
    EXPECT_THAT(flawsOf(user.window()), IsEmpty());

    // A form that is only looked at may open on a read-only field, to which Tab does not return.
    user.key(Action::Tab);
    const std::vector<int> forwards = roundOf(user, Action::Tab);
    EXPECT_THAT(roundOf(user, Action::BackTab), testing::UnorderedElementsAreArray(forwards));
    for (const int index : inSight(user.window())) {
        const ControlView& control = user.window().controls[index];
        const bool hasKeyOfItsOwn = control.icon == Icon::Lookup || control.icon == Icon::Clear;
        if (takesFocus(control) && !control.readOnly && !hasKeyOfItsOwn) {
            EXPECT_THAT(forwards, testing::Contains(index)) << "Tab passes over " << control.name;
        }
    }
}

/// Turns to every page of the tabs in sight, and of the tabs on those pages.
void checkAllPages(ScriptedUser& user, std::set<int>& turned) {
    checkPageInFront(user);
    for (const int index : inSight(user.window())) {
        const ControlView tabs = user.window().controls[index];
        if (tabs.kind != Kind::Tabs || !turned.insert(index).second)
            continue;
        for (int page = 0; page < static_cast<int>(tabs.children.size()); ++page) {
            const ControlView view = user.window().controls[tabs.children[page]];
            if (!view.shown || !view.enabled)
                continue;
            SCOPED_TRACE("on the page " + view.text);
            user.send({Action::Choose, index, page});
            checkAllPages(user, turned);
        }
    }
}

void checkWindow(ScriptedUser& user) {
    if (user.waiting() == Waiting::Preview) {
        EXPECT_THAT(user.closePreview(false).sections, testing::Not(IsEmpty()));
        return;
    }
    ASSERT_EQ(user.openWindows(), 1);
    std::set<int> turned;
    checkAllPages(user, turned);
    // The rights of its key, which a supervisor edits with Ctrl+F8, are a window too.
    user.key(Action::RightsEditor);
    if (user.openWindows() == 2) {
        SCOPED_TRACE("its rights");
        checkPageInFront(user);
        // Its rights are named by the window, and the key names none that a supervisor would know.
        const std::string key = user.caption().substr(user.caption().find(" - ") + 3);
        for (const ControlView& control : user.window().controls)
            if (control.kind == Kind::Group) {
                EXPECT_NE(control.text, "Rights in " + key);
            }
        user.key(Action::Escape);
    }
    user.key(Action::Escape);
}

TEST_F(AllWindows, OpenAndCanBeWorkedAndLeftByKeyboard) {
    const std::string countRows = "select (select count(*) from AnyDocument), (select count(*) from INTransDtl), "
                                  "(select count(*) from MF_MCHTransDtl), (select count(*) from MF_HATransDtl), "
                                  "(select count(*) from MF_LabelHdr), (select count(*) from QZAdditionalRemarks)";
    const auto rows = [&] { return sql.text("select r::text from (?) r", Sql(countRows)); };
    const std::string before = rows();

    Ruler ruler;
    for (const Opener& opener : openers()) {
        for (const Request request : opener.requests) {
            SCOPED_TRACE(fmt::format("{} with request {}", opener.procedure, static_cast<int>(request)));
            ScriptedUser user(plant.conninfo(), "ADMIN");
            user.keepSightings();
            EXPECT_NO_THROW({
                EXPECT_TRUE(opener.open(user, request));
                checkWindow(user);
            });
            EXPECT_EQ(user.waiting(), Waiting::Nothing) << "Esc has not closed it";
            EXPECT_THAT(ruler.follow(user), IsEmpty());
        }
    }
    EXPECT_EQ(rows(), before) << "A form that was left with Esc has left its new row behind";
}

// A login whose rights only let it look may still reach a form through another window. OK tells it so, and sends
// nothing that the database would refuse.
TEST_F(AllWindows, TellALoginThatOnlyLooksBeforeWriting) {
    const struct {
        const char* procedure;
        Request request;
        const char* field;
        const char* ok;
    } forms[] = {{"ChangeHATrNo", Request::None, "LOC:NEWTRNO", "OKBUTTON"},
                 {"FIN_EDITEXTRAFIELDS", Request::Change, nullptr, "OK"},
                 {"FMFADDITIONALREMARK", Request::Insert, "QZAR:REMARKS", "OK"}};
    for (const auto& [procedure, request, field, ok] : forms) {
        SCOPED_TRACE(procedure);
        ScriptedUser user(plant.conninfo(), "VIEWER");
        std::vector<std::string> refusals;
        user.context().db.observeRefusals([&](const SqlError& error) { refusals.push_back(error.what()); });
        ASSERT_TRUE(std::ranges::find(openers(), procedure, &Opener::procedure)->open(user, request));
        if (field != nullptr)
            user.type(field, "H-77");
        user.press(ok);
        user.expect("Your rights let you look at this, not change it.");
        EXPECT_THAT(refusals, IsEmpty());
    }
}

// What appears in use has its room from the start: a field that a tick or a choice brings, the line that says what a
// run is doing, and the pages of a wizard. A column that the user drags wider takes a scroll bar.
TEST_F(AllWindows, KeepTheirSizeWhileInUse) {
    const struct {
        const char* procedure;
        Request request;
        std::function<void(ScriptedUser&)> use;
    } uses[] = {
        {"RecalculateOrderCostAct", Request::None, [](ScriptedUser& user) { user.press("LOC:SPECIFIC"); }},
        {"FHoursAccountingDtl", Request::Insert, [](ScriptedUser& user) { user.choose("LOC:TYPE", "Activity"); }},
        {"PClosePO", Request::None,
         [](ScriptedUser& user) {
             user.key(Action::Complete);
             user.expect("");
         }},
        {"CalcVarianceAllocation", Request::None,
         [](ScriptedUser& user) {
             user.key(Action::Complete);
             user.expect("");
         }},
        {"SELECTCCACTIVITY", Request::None,
         [](ScriptedUser& user) {
             user.send({Action::ResizeColumn, user.window().focus, 1, 400});
         }},
        {"MF_BatchPost", Request::None,
         [](ScriptedUser& user) {
             user.press("OKBUTTON");
             while (user.waiting() == Waiting::Window && !user.window().controls.empty()) {
                 const auto skip = std::ranges::find_if(user.window().controls, [](const ControlView& control) {
                     return control.name.starts_with("SKIPPOST") && control.shown;
                 });
                 if (skip == user.window().controls.end())
                     break;
                 user.press(skip->name);
             }
         }},
    };
    Ruler ruler;
    for (const auto& [procedure, request, use] : uses) {
        SCOPED_TRACE(procedure);
        ScriptedUser user(plant.conninfo(), "ADMIN");
        user.keepSightings();
        ASSERT_TRUE(std::ranges::find(openers(), procedure, &Opener::procedure)->open(user, request));
        use(user);
        EXPECT_THAT(ruler.follow(user), IsEmpty());
    }
}

// At the end of a long list a longer text neither is cut short nor pushes the last column behind a scroll bar.
TEST_F(AllWindows, ShowTheWholeOfEachRowAtTheEndOfALongList) {
    db.run("select pg_temp.Document('IM', 'PO-SACKS', StartDate + 1) from QZPeriod, generate_series(1, 120) "
           "where PeriodID = 2");
    db.run("update INTransHdr set TrManualRef = 'SUPPLIER DELIVERY 2026-12' where TrNo = ?",
           sql.text("select pg_temp.Document('IM', 'PO-SACKS')"));
    // The browse needs the clerks' screen: a smaller one shows its last columns behind a scroll bar from the start.
    const QSize clerks(1366, 768);
    Ruler ruler(clerks);
    if (Ruler::screen() != clerks)
        GTEST_SKIP() << "Another ruler of this run has set up a smaller screen";
    ScriptedUser user(plant.conninfo(), "ADMIN");
    user.keepSightings();
    std::ranges::find(openers(), "TMATERIALISSUE", &Opener::procedure)->open(user, Request::None);
    ruler.follow(user);
    ASSERT_THAT(ruler.hiddenInLists(), IsEmpty());
    user.key(Action::Last);
    ruler.follow(user);
    EXPECT_EQ(user.cell("LIST", "Manual Ref."), "SUPPLIER DELIVERY 2026-12");
    EXPECT_THAT(ruler.hiddenInLists(), IsEmpty());
    user.key(Action::First);
    ruler.follow(user);
    EXPECT_THAT(ruler.hiddenInLists(), IsEmpty());
}

TEST_F(AllWindows, GiveASharedLetterToTheListThatHasTheFocus) {
    ScriptedUser& user = signIn("ADMIN");
    std::ranges::find(openers(), "FMATERIALISSUE", &Opener::procedure)->open(user, Request::Change);
    user.highlight("LIST:3", "Remarks", "Urgent");
    user.key(Action::Accelerator, 'C');
    EXPECT_EQ(user.window().name, "FMFAdditionalRemark");
    user.key(Action::Escape);

    user.highlight("LIST", "Item ID", "GLUE");
    user.key(Action::Accelerator, 'C');
    EXPECT_EQ(user.window().name, "FMaterialIssueDtl");
}

} // namespace
} // namespace korva::test
