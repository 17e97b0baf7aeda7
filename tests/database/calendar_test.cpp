/*
 * Checks the database's calendar arithmetic: the finish of a job from its start and working
 * minutes, and the working minutes between two moments. The fixture replaces the whole calendar
 * first, so the expected times follow from its five intervals alone.
 */
#include "books.h"

namespace korva::test {
namespace {

/// Hand packing works a Friday with a break, has the weekend off and ends with a Monday night.
class Calendar : public Books {
protected:
    Calendar() {
        db.run("delete from MF_Calendar");
        db.run("insert into MF_Calendar values ('PACK', '2024-03-01 08:00', '2024-03-01 12:00'),"
               "('PACK', '2024-03-01 13:00', '2024-03-01 17:00'), ('PACK', '2024-03-04 22:00', '2024-03-05 06:00'),"
               "('', '2024-03-02 00:00', '2024-03-03 00:00'), ('', '2024-03-03 00:00', '2024-03-04 00:00')");
    }
};

// PACK has 240 + 240 + 480 = 960 minutes, so 960 just fits and 960.5 fails. The inverse gives
// whole minutes: 0.75 runs 30 seconds up to the break and 15 after it, and is counted as 1.
TEST_F(Calendar, WorkConsumesWorkingMinutesAndTheInverseCountsThem) {
    const struct {
        const char *what, *start, *minutes, *finish;
    } cases[] = {
        {"no time", "2024-03-01 08:00:00", "0", "2024-03-01 08:00:00"},
        {"up to the break", "2024-03-01 11:00:00", "60", "2024-03-01 12:00:00"},
        {"over the break", "2024-03-01 11:00:00", "61", "2024-03-01 13:01:00"},
        {"from an interval's end", "2024-03-01 12:00:00", "30", "2024-03-01 13:30:00"},
        {"over days off", "2024-03-01 16:30:00", "60", "2024-03-04 22:30:00"},
        {"over midnight", "2024-03-04 23:00:00", "120", "2024-03-05 01:00:00"},
        {"all there is", "2024-03-01 08:00:00", "960", "2024-03-05 06:00:00"},
        {"a fraction", "2024-03-01 11:59:30", "0.75", "2024-03-01 13:00:15"},
        {"in the break", "2024-03-01 12:00:01", "5", "Failed"},
        {"on a day off", "2024-03-02 10:00:00", "0", "Failed"},
        {"running out", "2024-03-01 08:00:00", "960.5", "Failed"},
        {"without a date", " 08:00:00", "5", "Failed"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(sql.call("MF_GetFinishDateHA", each.start, each.minutes, "PACK").text(), each.finish);
        if (std::string_view(each.finish) != "Failed") {
            EXPECT_EQ(sql.call("MF_GetProdTimeMU", "PO-MIX", 20, each.start, each.finish).text(),
                      show("select round(?::numeric)", each.minutes));
        }
    }
}

TEST_F(Calendar, ReversedMomentsAreNegativeEvenWithinABreak) {
    // An hour on each side of the break, 13:00 to 14:00 and 11:00 to 12:00, makes 120.
    EXPECT_EQ(show("select MF_GetProdTimeMU('PO-MIX', 20, '2024-03-01 14:00', '2024-03-01 11:00')"), "-120");
    // No working minute lies between these two, yet the result is -1 and not 0.
    EXPECT_EQ(show("select MF_GetProdTimeMU('PO-MIX', 20, '2024-03-01 12:40', '2024-03-01 12:20')"), "-1");
}

TEST_F(Calendar, AWorkCentreWithoutItsOwnFollowsThePlants) {
    // Centre "1" has no intervals and uses those stored under ''. The 90 minutes run on from one
    // day's interval into the next.
    for (const char* centre : {"1", ""})
        EXPECT_EQ(sql.call("MF_GetFinishDateHA", "2024-03-02 23:00:00", 90, centre).text(), "2024-03-03 00:30:00");
}

} // namespace
} // namespace korva::test
