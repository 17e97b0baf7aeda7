/*
 * Checks that evaluate() works out an expression over bound names or gives nullopt, and that
 * asDate() reads a result as a day.
 */
#include "support/plant.h"

#include "platform/values/expression.h"

namespace korva::test {
namespace {

// Bound in capitals, yet found as "int4:SiteID" or "Due" too: letter case does not matter.
const BoundNames kNames{{"INT4:SITEID", "HQ"}, {"INT4:SYS", 41}, {"INT4:VOID_", 0}, {"DUE", Date(2024, 3, 1)}};

TEST(Expression, WorksOutNamesTextsAndNumbers) {
    // The sum binds tighter than the joining &, so INT4:Sys + 1 becomes 42 before it is put behind
    // "HQ/". Comparisons give 1 or 0.
    const std::pair<const char*, const char*> cases[] = {
        {"int4:SiteID", "HQ"},
        {" 2 + 3 * 4 ", "14"},
        {"(2 + 3) * -4", "-20"},
        {"10 - 4 - 3", "3"},
        {"1 / 3", "0.3333"},
        {"INT4:SiteID & '/' & INT4:Sys + 1", "HQ/42"},
        {"'it''s ' & '''' & ''", "it's '"},
        {"' 1 + 1'", " 1 + 1"},
        {"INT4:Void_ = 0", "1"},
        {"9 < 10", "1"},
        {"INT4:Sys <> 41", "0"},
        {"INT4:SiteID >= 'HR'", "0"},
    };
    for (const auto& [expression, result] : cases)
        EXPECT_EQ(evaluate(expression, kNames).value_or("no result").text(), result) << expression;
}

TEST(Expression, CalculatesWithDates) {
    EXPECT_EQ(asDate(evaluate("Due", kNames).value()), Date(2024, 3, 1));
    // 2024 is a leap year, so the day before 1 March is the 29th.
    EXPECT_EQ(asDate(evaluate("Due - 1", kNames).value()), Date(2024, 2, 29));
    EXPECT_EQ(evaluate("today() > Due", kNames), Value(1));
    for (const char* noDay : {"", "soon", "-5", "99999999999", "99999999999999999999"})
        EXPECT_TRUE(asDate(noDay).empty()) << noDay;
}

TEST(Expression, GivesNothingForWhatCannotBeWorkedOut) {
    // TODAY without its brackets is read as a name, and no such name is bound.
    for (const char* expression :
         {"", "1 +", "(1", "1)", "1 2", "'open", "INT4:TrNo", "TODAY", "1 / 0", "1.2.3", "999999999999999 * 10", "é"})
        EXPECT_EQ(evaluate(expression, kNames), std::nullopt) << expression;
}

} // namespace
} // namespace korva::test
