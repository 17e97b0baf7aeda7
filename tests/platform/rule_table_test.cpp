#include "support/plant.h"

#include "platform/ui/rule_table.h"
#include "platform/ui/update_form.h"

namespace korva::test {
namespace {

/// A machine whose capacity per week is typed once there is one per day, and only by a planner.
struct MachineState {
    bool planner = false;
    Decimal perDay;
};

class RuledForm : public UpdateForm {
public:
    explicit RuledForm(Context& ctx) : UpdateForm(ctx, "RuledForm", "Machine", ctx.MFM) {
        ruledBy(rules_);
        rules_
            .enabled(week_, {{[](const MachineState& s) { return s.perDay == 0; }, "Give the capacity per day first."}})
            .enabled(week_, {{[](const MachineState& s) { return !s.planner; }, "Only a planner sets the week."},
                             {[](const MachineState& s) { return s.perDay == 0; }, "Give the capacity per day first."}})
            .shown(rate_, {{[](const MachineState& s) { return !s.planner; }, "Rates are for planners."}})
            .writable(description_, {{[](const MachineState& s) { return s.perDay > 100; },
                                      [](const MachineState& s) {
                                          return "A machine of " + s.perDay.text() + " a day keeps its name.";
                                      }}});
        // Its own condition gives way to the row, which says more.
        week_.enabledWhen([] { return true; });
        layout(form(day_, week_, rate_, description_, planner_), row(ok, cancel));
    }

private:
    void PrimeFields() override { MFM.McID = "T" + sql.text("select count(*) from MF_Machine where McID like 'T%'"); }

    int planner = 0;
    RuleTable<MachineState> rules_{[this] { return MachineState{.planner = planner == 1, .perDay = MFM.CapDay}; }};
    Control& day_ = entry(MFM.CapDay).prompt("&Day:");
    Control& week_ = entry(MFM.CapWeek).prompt("&Week:");
    Control& rate_ = entry(MFM.HourlyRate).prompt("&Rate:");
    Control& description_ = entry(MFM.Description).prompt("Descri&ption:");
    Control& planner_ = check("PLANNER", planner, "Pla&nner");
};

class Rules : public Plant {
protected:
    void SetUp() override {
        db.run("delete from MF_Machine where McID like 'T%'");
        db.run(Sql("grant all on MF_Machine to ?", loginGroup()));
        user.open([] { runWindow<RuledForm>(); }, Request::Insert);
    }

    ScriptedUser& user = signIn("CLERK");
};

TEST_F(Rules, EachRowDecidesAloneAndSaysWhy) {
    // The second row for the week replaced the first: the week waits for a planner, not only for the day.
    EXPECT_EQ(user.why("MFM:CAPWEEK"), "Only a planner sets the week.");
    EXPECT_FALSE(user.shown("MFM:HOURLYRATE"));
    EXPECT_EQ(user.why("MFM:HOURLYRATE"), "Rates are for planners.");
    user.press("PLANNER");
    EXPECT_EQ(user.why("MFM:CAPWEEK"), "Give the capacity per day first.");
    EXPECT_TRUE(user.usable("MFM:HOURLYRATE"));
    EXPECT_EQ(user.why("MFM:HOURLYRATE"), "");

    // What was just typed opens the week at once, so Tab goes there.
    user.type("MFM:CAPDAY", "8");
    EXPECT_EQ(user.focus(), "MFM:CAPWEEK");
    EXPECT_TRUE(user.usable("MFM:CAPWEEK"));

    user.type("MFM:CAPDAY", "120");
    EXPECT_TRUE(user.control("MFM:DESCRIPTION").readOnly);
    EXPECT_EQ(user.why("MFM:DESCRIPTION"), "A machine of 120 a day keeps its name.");
}

TEST_F(Rules, ARefusalToActOnAControlThatIsOffSaysWhy) {
    try {
        user.type("MFM:CAPWEEK", "40");
        FAIL() << "The week took a value without a planner";
    } catch (const std::runtime_error& refusal) {
        EXPECT_THAT(refusal.what(), testing::HasSubstr("disabled or read-only: Only a planner sets the week."));
    }
}

} // namespace
} // namespace korva::test
