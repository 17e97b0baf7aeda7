/*
 * Plays a clerk at the keyboard against a two-page form, and a supervisor against the rights
 * editor, then compares focus, texts and table rows. The form tests start with an insert form
 * already open, whose primed row is in the table. Writing to a field leaves the text pending
 * there, while typing also commits it and moves on, so the choice between the two decides what a
 * test proves.
 */
#include "support/plant.h"

#include "platform/rights/rights.h"
#include "platform/ui/update_form.h"

#include <utility>

namespace korva::test {
namespace {

using Action = Input::Action;
using testing::ElementsAre;

// The fields differ in whether they can take the focus: one is read-only, one hidden, and the week
// opens only once the day is above 0. The required field sits on the second page, so OK has to
// turn the page to reach it.
class MachineForm : public UpdateForm {
public:
    explicit MachineForm(Context& ctx) : UpdateForm(ctx, "MachineForm", "Machine", ctx.MFM) {
        layout(tabs(page("&General",
                         form(entry(MFM.McID).readOnly(), entry(MFM.CapDay).prompt("&Day:"),
                              entry(MFM.CapWeek).prompt("&Week:").enabledWhen([this] { return MFM.CapDay > 0; }),
                              entry(MFM.WCID).hide(), entry("SERVICED", serviced_), check("IDLE", idle_, "&Idle"))),
                    page("&More", form(entry(MFM.Description).required(), entry(MFM.HourlyRate))))
                   .named("TABS"),
               row(ok, cancel));
    }

private:
    // With no T rows the key is T0, with one saved it is T1. That stays unique only while the rows
    // are numbered without gaps, which clearing them in SetUp provides for.
    void PrimeFields() override { MFM.McID = "T" + sql.text("select count(*) from MF_Machine where McID like 'T%'"); }

    // These two back controls that belong to no column of the record, so the layout gives them
    // names of its own.
    Date serviced_;
    int idle_ = 0;
};

class Forms : public Plant {
protected:
    // The old rows must go before the form opens, since opening inserts the primed row that the
    // tests count.
    void SetUp() override {
        db.run("delete from MF_Machine where McID like 'T%'");
        db.run(Sql("grant all on MF_Machine to ?", loginGroup()));
        open(Request::Insert);
    }

    void open(Request request) {
        user.open([] { runWindow<MachineForm>(); }, request);
    }
    // Includes the primed row of an insert form that is still open.
    int machines() { return sql.integer("select count(*) from MF_Machine where McID like 'T%'"); }

    // The starting field is not in the result, only where each press led. A full round therefore
    // shows the starting field as its last name.
    std::vector<std::string> stops(Action key, int count) {
        std::vector<std::string> names;
        for (; count > 0; --count) {
            user.key(key);
            names.push_back(user.focus());
        }
        return names;
    }

    ScriptedUser& user = signIn("CLERK");
};

TEST_F(Forms, TabFollowsTheLayoutAndStopsOnlyWhereOneCanAct) {
    EXPECT_EQ(user.focus(), "MFM:CAPDAY");
    // The read-only key, the hidden field and the week, disabled while the day is 0, are passed
    // over. The fifth Tab wraps round to the start.
    EXPECT_THAT(stops(Action::Tab, 5), ElementsAre("SERVICED", "IDLE", "OK", "CANCEL", "MFM:CAPDAY"));
    user.type("MFM:CAPDAY", "8");
    // Committing the 8 enables the week before the next stop is sought.
    EXPECT_EQ(user.focus(), "MFM:CAPWEEK");
    EXPECT_THAT(stops(Action::BackTab, 2), ElementsAre("MFM:CAPDAY", "CANCEL"));
}

TEST_F(Forms, BadInputKeepsTheFocusAndSaysWhy) {
    const std::array<const char*, 3> cases[] = {{"MFM:CAPDAY", "eight", "is not a number"},
                                                {"MFM:CAPDAY", "1234567890123456", "too large"},
                                                {"SERVICED", "30-02-2024", "is not a date"}};
    for (const auto& [field, typed, why] : cases) {
        user.write(field, typed);
        // Tab, Enter and the letter of the other page are three ways out of the field. Each must
        // be refused without touching the text.
        for (const Input& leave : {Input{Action::Tab}, {Action::Enter}, {Action::Accelerator, -1, 'm'}}) {
            user.send(leave);
            user.expect(why);
            EXPECT_EQ(user.focus(), field);
            EXPECT_EQ(user.text(field), typed);
        }
        // Emptying the field frees the focus, which the bad entry would otherwise hold when the
        // next case starts.
        user.type(field, "");
    }

    // Escape asks about discarding even when the pending text cannot be read.
    user.write("MFM:CAPDAY", "eight");
    user.key(Action::Escape);
    user.answer("Discard", true);
    EXPECT_EQ(user.openWindows(), 0);
}

TEST_F(Forms, OkStopsAtARequiredFieldAndAtARefusal) {
    user.key(Action::Enter);
    EXPECT_EQ(user.focus(), "MFM:DESCRIPTION");
    EXPECT_EQ(user.text("TABS"), "&More");

    user.type("MFM:DESCRIPTION", "Press");
    // The field itself accepts -1. The refusal comes from the database on saving, and the form
    // must stay open with its entries so that the rate can be corrected.
    user.write("MFM:HOURLYRATE", "-1");
    user.key(Action::Enter);
    user.expect("check constraint");
    EXPECT_EQ(user.text("MFM:DESCRIPTION"), "Press");

    user.write("MFM:HOURLYRATE", "1,250.5");
    user.key(Action::Enter);
    EXPECT_EQ(user.context().GLOBALRESPONSE, Response::Completed);
    EXPECT_EQ(sql.decimal("select HourlyRate from MF_Machine where Description = 'Press'"), 1250.5_d);
}

TEST_F(Forms, AcceleratorsReachFieldsChecksAndPages) {
    // The week is still disabled, so its letter leaves the focus where it was.
    user.key(Action::Accelerator, 'w');
    EXPECT_EQ(user.focus(), "MFM:CAPDAY");
    user.write("MFM:CAPDAY", "8");
    // The pending 8 is committed first, which enables the week in time for the same key to reach
    // it.
    user.key(Action::Accelerator, 'W');
    EXPECT_EQ(user.focus(), "MFM:CAPWEEK");
    user.key(Action::Accelerator, 'i');
    EXPECT_EQ(user.control("IDLE").choice, 1);
    user.key(Action::Accelerator, 'm');
    // The day on the first page has this letter too, but the page in front decides who gets it.
    user.key(Action::Accelerator, 'd');
    EXPECT_EQ(user.focus(), "MFM:DESCRIPTION");
    // Turning forward from the last page wraps to the first.
    user.key(Action::TurnPage, 1);
    EXPECT_EQ(user.focus(), "MFM:CAPDAY");
}

TEST_F(Forms, TheTranslatorReplacesPromptsButNeverWhatWasEntered) {
    TranslatorClass translator;
    translator.AddTranslation("&Day:", "&Tag:");
    // The local translator is in force for one action only. The previous pointer must be back
    // before this object is destroyed.
    TranslatorClass* const inForce = std::exchange(servicesInForce().translator, &translator);
    // The entry equals the source text of a translated prompt, so a translation applied to
    // contents would show.
    user.type("MFM:DESCRIPTION", "&Day:");
    servicesInForce().translator = inForce;
    EXPECT_EQ(user.control("MFM:CAPDAY").prompt, "&Tag:");
    EXPECT_EQ(user.text("MFM:DESCRIPTION"), "&Day:");
}

TEST_F(Forms, HistoryRecallsTheRecordLastSaved) {
    user.type("MFM:DESCRIPTION", "Saved");
    user.press("OK");
    open(Request::Insert);
    user.type("MFM:DESCRIPTION", "Abandoned");
    user.key(Action::Escape);
    user.answer("Discard", true);

    open(Request::Insert);
    // The text is still pending when History is pressed, and the recalled value replaces it. The
    // abandoned record must not have become the one recalled.
    user.write("MFM:DESCRIPTION", "Hal");
    user.key(Action::History);
    EXPECT_EQ(user.text("MFM:DESCRIPTION"), "Saved");
    EXPECT_EQ(user.text("MFM:CAPDAY"), "0.00");
}

TEST_F(Forms, CancelRemovesThePrimedRowAndAsksIfSomethingWasEntered) {
    EXPECT_EQ(machines(), 1);
    // Nothing was entered, so no question comes and the primed row goes at once.
    user.key(Action::Escape);
    EXPECT_EQ(machines(), 0);

    open(Request::Insert);
    user.write("MFM:DESCRIPTION", "Still in the field");
    // Text not yet committed counts as entered. Answering no keeps the text as well as the row.
    user.key(Action::Close);
    user.answer("Discard this new record?", false);
    EXPECT_EQ(user.text("MFM:DESCRIPTION"), "Still in the field");
    EXPECT_EQ(machines(), 1);
    user.press("CANCEL");
    user.answer("Discard this new record?", true);
    EXPECT_EQ(machines(), 0);
}

TEST_F(Forms, ChangeViewAndDeleteTouchOnlyWhatWasConfirmed) {
    user.type("MFM:DESCRIPTION", "Saved");
    user.press("OK");

    open(Request::Change);
    user.type("MFM:DESCRIPTION", "Abandoned");
    user.press("CANCEL");
    user.answer("Discard the changes", true);
    open(Request::View);
    EXPECT_EQ(user.text("MFM:DESCRIPTION"), "Saved");
    EXPECT_FALSE(user.usable("MFM:DESCRIPTION"));
    user.press("OK");

    // The refusal has to come first, because the confirmed deletion leaves no record for another
    // round.
    for (const bool sure : {false, true}) {
        open(Request::Delete);
        user.answer("delete this record", sure);
        EXPECT_EQ(machines(), sure ? 0 : 1);
    }
}

class Rights : public Plant {
protected:
    void SetUp() override { ds_SetPath("DBA.SEC"); }

    // The position of a name in the list is its bit: Access is 0, the blank is 1, Void is 2, and
    // 29 bars further on Last is 31, the highest bit of a 32-bit mask.
    static void edit() {
        runProcedure(
            [](Context& ctx) { ds_SetAccess(ctx, "Test", "Access||Void" + std::string(29, '|') + "Last", "Test"); });
    }
};

TEST_F(Rights, ASupervisorEditsSeveralLoginsAtOnce) {
    grant("CLERK", "Test", 0b101);
    ScriptedUser& admin = signIn("ADMIN");
    admin.open(edit);
    admin.press("ACCESS");
    // Leaving by Escape drops the right that was just ticked.
    admin.key(Action::Escape);
    EXPECT_EQ(ds_Allowed(admin.context(), "Test"), 0);

    admin.open(edit);
    admin.press("LAST");
    // Changing the login shows that login's own rights and keeps the ticks made for the previous
    // one. OK then saves both: ADMIN gets bit 31, and CLERK goes from 0b101 to 0b001 once Void is
    // taken away.
    admin.choose("LOGIN", "CLERK");
    EXPECT_EQ(admin.control("LAST").choice, 0);
    admin.press("VOID");
    admin.choose("LOGIN", "ADMIN");
    EXPECT_EQ(admin.control("LAST").choice, 1);
    admin.press("OK");
    EXPECT_EQ(ds_Allowed(admin.context(), "Test"), 1U << 31);
    EXPECT_EQ(ds_Allowed(signIn("CLERK").context(), "Test"), 1);
}

TEST_F(Rights, NobodyElseCanGrantThemselvesAnything) {
    ScriptedUser& clerk = signIn("CLERK");
    clerk.open(edit);
    clerk.expect("Only a supervisor");
    EXPECT_EQ(clerk.openWindows(), 0);
    // The database refuses the clerk's own connection as well, so the rule does not rest on the
    // window alone.
    EXPECT_THROW(clerk.context().db.run("insert into SEC values ('CLERK', 'Test', 1)"), SqlError);
}

} // namespace
} // namespace korva::test
