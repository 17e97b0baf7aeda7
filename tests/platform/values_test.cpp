/*
 * Checks that Decimal rounds and overflows as fixed rules demand, and that Picture turns typed
 * text into a value and back into the text shown. The two picture tests are tables in which a row
 * builds its own Picture, so a new notation or entry needs only a new row. Decimal reports failure
 * by throwing, Picture by a reason in the reading.
 */
#include "support/plant.h"

#include "platform/values/picture.h"

namespace korva::test {
namespace {

// The exact product 0.00005 is a tie at the fourth place and becomes 0.0001, with the same
// distance on the negative side. A negative value that rounds to nothing loses its sign.
TEST(Decimal, RoundsHalfAwayFromZero) {
    EXPECT_EQ(0.0001_d * 0.5_d, 0.0001_d);
    EXPECT_EQ(-0.0001_d * 0.5_d, -0.0001_d);
    EXPECT_EQ(Decimal(2) / 3, 0.6667_d);
    EXPECT_EQ(Decimal::parse("-1.00005"), -1.0001_d);
    EXPECT_EQ((-2.675_d).fixed(2), "-2.68");
    EXPECT_EQ((-0.004_d).fixed(2), "0.00");
}

TEST(Decimal, ScalesWithOneRounding) {
    // Multiplying comes before the one rounding: 1 / 3 rounded first would be 0.3333 and give
    // 33.33.
    EXPECT_EQ(Decimal(100).scaled(1, 3), 33.3333_d);
    // The product 0.00004 would round to 0 at four places and take the quotient with it.
    EXPECT_EQ((0.0001_d).scaled(0.4_d, 0.0002_d), 0.2_d);
}

TEST(Decimal, HoldsWhatTheDatabaseHoldsAndNoMore) {
    const Decimal largest = 999999999999999.9999_d;
    EXPECT_EQ((-largest).text(), "-999999999999999.9999");
    EXPECT_THROW(largest + 0.0001_d, ArithmeticError);
    EXPECT_THROW(largest * largest, ArithmeticError);
    EXPECT_THROW(largest / 0, ArithmeticError);
}

TEST(Picture, ReadsWhatClerksType) {
    // Parts left out of a date come from today: "7" takes its month and year, "1/3" is the first
    // of March this year.
    const Date today = Date::today();
    const struct {
        const char* picture;
        std::string typed;
        std::string shown;
    } cases[] = {
        {"n-14.2", "-1234.567", "-1,234.57"},
        {"n14.4", " 1,234.5 ", "1,234.5000"},
        {"n14.4", ".5", "0.5000"},
        {"n3", "", "0"},
        {"d6-", "29-2-2024", "29-02-2024"},
        {"d6-", "290224", "29-02-2024"},
        {"d6-", "29022024", "29-02-2024"},
        {"d6-", "2024-02-29", "29-02-2024"},
        {"d6-", "1/3", Date(today.year(), 3, 1).shown()},
        {"d6-", "7", Date(today.year(), today.month(), 7).shown()},
        {"d10-", "20240229", "2024-02-29"},
        {"d10-", "29-02-2024", "2024-02-29"},
        {"d6-", "", ""},
        {"t1", "830", "08:30"},
        {"t1", "0", "00:00"},
        {"t4", "23.5.9", "23:05:09"},
        {"s3", "Größe", "Grö"},
    };
    for (const auto& [notation, typed, shown] : cases) {
        const Picture picture(notation);
        const Picture::Reading reading = picture.read(typed);
        EXPECT_EQ(reading.problem, "") << typed;
        EXPECT_EQ(picture.format(reading.value), shown) << typed;
    }
}

TEST(Picture, SaysWhyATextMeansNothing) {
    const char* cases[][3] = {
        {"n10.2", "1,5", "not a number"},
        {"n10.2", "1e3", "not a number"},
        {"n10.2", "-", "not a number"},
        {"n10.2", "-1", "negative"},
        {"n3", "1.5", "whole number"},
        {"n3", "1000", "too large"},
        {"n6.2", "999.999", "too large"},
        {"n-25.4", "99999999999999999999999999999999999999999", "too large"},
        {"d6-", "29-02-2023", "not a date"},
        {"d6-", "1-1-202", "not a date"},
        {"d6-", "1-1-2020-1", "not a date"},
        {"t1", "24:00", "not a time"},
        {"t1", "a whole paragraph, pasted here by mistake", "pasted here...\" is not"},
    };
    // In the n6.2 row, 999.999 becomes 1000.00 at two places and no longer fits. The last row
    // expects a long entry to be quoted only in part.
    for (const auto& [notation, typed, why] : cases)
        EXPECT_THAT(Picture(notation).read(typed).problem, testing::HasSubstr(why)) << typed;
}

} // namespace
} // namespace korva::test
