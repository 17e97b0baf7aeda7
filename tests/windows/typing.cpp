/*
 * Chooses what a scripted user types into a field, either something that fits the demo plant or
 * something meant to upset the program. Both functions judge the field by its looks: right-aligned
 * means a number, and an entry's length limit and width tell dates and times from other text. The
 * plausible choice asks a table of name parts first, while the hostile one ignores the name.
 * Chance comes only from the Dice passed in, so the same seed and the same sequence of fields
 * repeat the same choices, apart from dates counted from today.
 */
#include "typing.h"

#include "platform/values/date_time.h"

namespace korva::test {
namespace {

using Texts = std::vector<std::string>;

// A text listed twice is drawn twice as often: ORDERLINENO gets 10 two times in three. The list
// must not be empty, because Dice takes a remainder by its size.
struct Vocabulary {
    const char* namePart;
    Texts texts;
};

/// The first whose name part is found in the field's name applies.
const Vocabulary kPlant[] = {
    {"ORDERLINENO", {"10", "10", "20"}},
    {"OPERNO", {"10", "20"}},
    {"SEQ", {"1"}},
    {"ORDERNO",
     {"PO-BAGS", "PO-MIX", "PO-SACKS", "PO-POUCH", "PO-LOTS", "PO-ROLLS", "PO-DONE", "PO-CLOSED", "SV-REPAIR"}},
    {"ROTNO", {"PO-SACKS", "PO-LOTS", "PO-DONE"}},
    {"ITEMID", {"FILM", "INK", "GLUE", "FOAM", "PAPER", "CORE", "TRIM", "OLDINK", "SACK", "POUCH"}},
    {"LOCATION", {"FLOOR", "STORE", "QC", "LOOSE", "OLD"}},
    {"LOTID", {"G-SOON", "G-LATE", "PO-LOTS", "L1", "L2"}},
    {"UNIT", {"KG", "G", "PCS", "BOX", "M"}},
    {"MCID", {"PRN1", "PRN2", "SLT1", "BAG1", "BAG2"}},
    {"SHIFT", {"1", "2", "3"}},
    {"LABOR", {"OPER", "SENIOR"}},
    {"ACTIVITY", {"CLEAN", "MAINT"}},
    {"PROJECT", {"RETAIL", "EXPORT"}},
    {"REASON", {"1", "2", "3"}},
    {"NOROLLASAL", {"REQ-ROLLS1P1"}},
    {"LOCATOR", {"", "P", "1", "I", "%1"}},
    {"LOC:BR", {"A", "B", "D"}},
};

// Quotes, placeholders, format and markup characters, separators, blanks, control characters and
// letters of several bytes. The text with a null inside is built with its length, since a plain
// literal would end at the null. The lower-case film and po-bags differ from the plant's own only
// in case.
const Texts kHostileWords = {"'",
                             "''",
                             "\"",
                             "O'Brien",
                             "'; drop table INItem; --",
                             "\\",
                             "\\'",
                             "a\\",
                             "\\x00",
                             "%",
                             "_",
                             "%%_\\%",
                             "?",
                             "??",
                             "$1",
                             "$$",
                             "{}",
                             "{0",
                             "{{x}}",
                             "%s%n",
                             "<b>&amp;",
                             "&",
                             "|",
                             "a|b",
                             ":",
                             ":1",
                             "null",
                             "",
                             " ",
                             "  x",
                             "\t",
                             "a\nb",
                             std::string("a\0b", 3),
                             "é",
                             "ßİı",
                             "日本語",
                             "😀",
                             "\u202Eabc",
                             "film",
                             "po-bags",
                             "0",
                             "-1",
                             "ZZZZZ",
                             "99999999999"};
// Besides odd spellings these are values at or past a limit: 32768 is one more than 16 signed bits
// hold, and 2147483648 one more than 32 do.
const Texts kHostileNumbers = {"",
                               "0",
                               "-0",
                               "-1",
                               "-0.0001",
                               "0.0001",
                               "0.00001",
                               ".5",
                               "1,000",
                               "1,5",
                               "1e9",
                               "NaN",
                               "255",
                               "9999",
                               "32768",
                               "99999",
                               "9999999",
                               "999999999",
                               "-999999999",
                               "2147483648",
                               "99999999999",
                               "9999999999999",
                               "999999999999999.9999",
                               "-999999999999999.9999"};
// Days that do not exist stand beside real but extreme ones: 31-02-2026 is no date, 29-02-2024 is
// a leap day.
const Texts kHostileDates = {"",           "0",          "31",         "2902",       "31-02-2026",
                             "29-02-2024", "01-01-0001", "01-01-1800", "31-12-9999", "00-00-0000",
                             "1-1-1",      "2026-13-01", "--",         "infinity"};
const Texts kHostileTimes = {"", "0", "00:00", "23:59", "23:59:59", "24:00", "12:60", "999999", ":"};

// The part may stand anywhere in the name, so INT2:ITEMID is found by ITEMID. Upper and lower case
// are told apart.
bool named(const ControlView& field, const char* part) {
    return field.name.find(part) != std::string::npos;
}

// Nothing in the field says that it is a date, so it is known by a width of 10, as in 31-12-9999,
// and by having no length limit.
bool isDate(const ControlView& field) {
    return !field.rightAligned && field.kind == Kind::Entry && field.maxLength == 0 && field.width == 10;
}

// Every other left-aligned entry without a length limit counts as a time, whatever its width.
bool isTime(const ControlView& field) {
    return !field.rightAligned && field.kind == Kind::Entry && field.maxLength == 0 && !isDate(field);
}

// Counted from the day of the run, so the same seed types other dates on another day.
std::string daysFromToday(int days) {
    return (Date::today() + days).shown();
}

} // namespace

std::string plausibleText(Dice& dice, const ControlView& field) {
    // The name goes before the looks: a right-aligned ORDERLINENO gets 10 or 20, not one of the
    // quantities below. If a name holds two of the parts, the earlier row wins.
    for (const Vocabulary& vocabulary : kPlant)
        if (named(field, vocabulary.namePart))
            return dice.among(vocabulary.texts);
    if (field.rightAligned)
        return dice.among({"1", "1", "2", "2", "3", "5", "10", "30"});
    // Today six times in eight, yesterday and tomorrow once each.
    if (isDate(field))
        return daysFromToday(dice.among({0, 0, 0, 0, 0, 0, -1, 1}));
    if (isTime(field))
        return dice.among({"00:00", "06:00", "0830", "14", "22:45"});
    // From T0 to T999, so never longer than four characters.
    return "T" + std::to_string(dice.below(1000));
}

std::string hostileText(Dice& dice, const ControlView& field) {
    // Four times in five the text suits the field's kind. The rest, and any field that is no
    // number, date or time, goes on to the mixture below.
    if (dice.percent(80)) {
        if (field.rightAligned)
            return dice.among(kHostileNumbers);
        // below(140) - 70 gives -70 to 69 days, so these are real dates, some of them well away
        // from today.
        if (isDate(field))
            return dice.percent(30) ? daysFromToday(dice.below(140) - 70) : dice.among(kHostileDates);
        if (isTime(field))
            return dice.among(kHostileTimes);
    }
    // The inner draw picks a list by its pointer, words three times in five, and [0] turns the
    // pointer back into the list for the outer draw.
    const std::string word =
        dice.among(dice.among({&kHostileWords, &kHostileWords, &kHostileWords, &kHostileNumbers, &kHostileDates})[0]);
    std::string text;
    // Once in six the word is repeated 3000 times, which makes 33000 characters of 99999999999. An
    // empty word stays empty.
    for (int times = dice.among({1, 1, 1, 1, 7, 3000}); times > 0; --times)
        text += word;
    return text;
}

} // namespace korva::test
