#include "korva/approval.h"
#include "korva/hours.h"
#include "korva/inspection.h"
#include "korva/issue.h"
#include "korva/machine.h"
#include "korva/posting.h"
#include "korva/receipt.h"
#include "support/plant.h"

namespace korva::test {
namespace {

using WindowRights = Plant;

/// A guarded control, and the action of the database's map that it leads to.
struct Guarded {
    const char* control;
    const char* action;
    const char* kind;
};

struct Window {
    const char* name;
    void (*procedure)();
    std::vector<Guarded> controls;
};

std::vector<Guarded> inventoryBrowse(const char* kind) {
    return {{"GROUPPOST", "MF_Posting", kind},   {"VOID", "IN_Void", kind},
            {"APPROVE", "approve", kind},        {"CHANGETRNO", "renumber", kind},
            {"INSERT", "insert document", kind}, {"CHANGE", "change document", kind},
            {"DELETE", "delete document", kind}};
}

// Wherever the database would refuse a login, the window offers it nothing to press.
TEST_F(WindowRights, NoWindowOffersWhatTheDatabaseWouldRefuse) {
    const std::vector<Window> windows = {
        {"issues", TMATERIALISSUE, inventoryBrowse("Issue")},
        {"receipts", TPRODUCTRECEIPT, inventoryBrowse("Receipt")},
        {"inspections", TINSPECTIONRECEIVE, inventoryBrowse("Inspection")},
        {"hours",
         THoursAccounting,
         {{"GROUPPOST", "MF_HAPosting", ""},
          {"VOID", "MF_HAVoid", ""},
          {"APPROVE", "approve", "Hours"},
          {"CHANGETRNO", "renumber", "Hours"},
          {"INSERT", "insert document", "Hours"},
          {"CHANGE", "change document", "Hours"},
          {"DELETE", "delete document", "Hours"}}},
        {"machine usage",
         TMACHINEUSED,
         {{"VOID", "MF_MCHVoid", ""},
          {"APPROVE", "approve", "MachineUsage"},
          {"CHANGETRNO", "MF_MCHChangeTrno", ""},
          {"INSERT", "insert document", "MachineUsage"},
          {"CHANGE", "change document", "MachineUsage"},
          {"DELETE", "delete document", "MachineUsage"}}},
        {"the workbench",
         TPendingApproval,
         {{"APPROVE", "approve", "Transfer"}, {"APPROVEALL", "MF_IN_ApproveAll", ""}}},
    };
    int refused = 0;
    for (const char* login : {"ADMIN", "MANAGER", "CLERK", "FOREMAN", "VIEWER"}) {
        ScriptedUser& user = signIn(login);
        for (const Window& window : windows) {
            user.open(window.procedure);
            for (const Guarded& guarded : window.controls) {
                const bool allowed =
                    user.context().sql.integer("select DBA.Allowed(?, ?)::integer", guarded.action, guarded.kind) == 1;
                if (!allowed) {
                    ++refused;
                    EXPECT_FALSE(user.usable(guarded.control))
                        << login << " in " << window.name << ": " << guarded.control;
                }
            }
            user.press("EXIT");
        }
    }
    // Each login but the supervisor and the manager lacks something.
    EXPECT_GT(refused, 30);
}

/// The titles of the groups of the window in front.
std::vector<std::string> groupsOf(const ScriptedUser& user) {
    std::vector<std::string> groups;
    for (const ControlView& control : user.window().controls)
        if (control.kind == Kind::Group)
            groups.push_back(control.text);
    return groups;
}

// A supervisor knows the rights by the window they govern, not by a name of the program's own, and a form's caption
// says only what is being done to its record.
TEST_F(WindowRights, TheEditorNamesTheWindowWhoseRightsItHolds) {
    ScriptedUser& admin = signIn("ADMIN");
    const std::tuple<void (*)(), bool, const char*> windows[] = {
        {THoursAccounting, false, "Rights in the hours-accounting browse"},
        {THoursAccounting, true, "Rights in the hours-accounting header form"},
        {TOrderVarAllocationPrePost, false, "Rights in the variance allocation browse"}};
    for (const auto& [window, form, title] : windows) {
        admin.open(window);
        if (form)
            admin.key(Input::Action::Enter);
        admin.key(Input::Action::RightsEditor);
        EXPECT_THAT(groupsOf(admin), testing::ElementsAre(title));
        while (admin.openWindows() > 0)
            admin.key(Input::Action::Escape);
    }
}

} // namespace
} // namespace korva::test
