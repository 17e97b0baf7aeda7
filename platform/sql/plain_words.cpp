#include "plain_words.h"

namespace korva {
namespace {

constexpr std::string_view kDeadlock = "40P01";
constexpr std::string_view kLockTimeout = "55P03";
constexpr std::string_view kNumberOutOfRange = "22003";
constexpr std::string_view kDuplicateKey = "23505";
constexpr std::string_view kDiskFull = "53100";
constexpr std::string_view kOutOfResources = "53"; // the class: disk, memory, connections, limits
constexpr std::string_view kDiskFailed = "58030";

struct Rule {
    std::string_view nameEnd;
    std::string_view words;
};

/// The server names a reference after its table and column, so the end of the name serves for all tables.
constexpr Rule kRules[] = {
    {"_activityid_fkey", "There is no such activity."},
    {"_entityid_fkey", "There is no such entity."},
    {"_itemid_fkey", "There is no such item."},
    {"_labor_fkey", "There is no such labor code."},
    {"_locationid_fkey", "There is no such location."},
    {"_mcid_fkey", "There is no such machine."},
    {"_orderno_fkey", "There is no such production order."},
    {"_periodid_fkey", "There is no such period."},
    {"_projectid_fkey", "There is no such project."},
    {"_reasonid_fkey", "There is no such reason."},
    {"_rotno_fkey", "There is no such production order."},
    {"_shift_fkey", "There is no such shift."},
    {"_trtype_fkey", "There is no such transaction type."},
    {"_xrperiod_fkey", "There is no such exchange-rate period."},
    {"_xrperiodtax_fkey", "There is no such exchange-rate period."},
    {"_sys_fkey", "The document has been deleted by another user."},
    {"_lineno_fkey", "The line has been deleted by another user."},
    {"_trnorcp_fkey", "This receipt was made from machine usage.|Change or delete that instead."},
    {"_trnoissue_fkey", "This issue was made from machine usage.|Change or delete that instead."},
    {"_trnohrac_fkey", "These hours were made from machine usage.|Unapprove that instead."},

    {"_trno", "Another document has this number already."},
    {"_usagekey", "This machine has usage for that date, shift and labor code already."},
    {"_norolljadi", "Another label has this roll number already."},
    {"intranslot_pkey", "This lot is on the line already."},

    {"dtl_check", "A quantity or a time cannot be negative."},
    {"intranslot_check", "A quantity cannot be negative."},
    {"_qtyresult_check", "A quantity cannot be negative."},
    {"_lotid_check", "A lot needs a Lot ID."},
};

} // namespace

std::string_view plainWordsFor(std::string_view state, std::string_view constraint) {
    // The server's HeldWords(), which the windows that hold documents and Approve All give.
    if (state == kLockTimeout || state == kDeadlock)
        return "Another user holds this record.|Please try again in a moment.";
    // Each field fits its column, but their product or the document's total need not.
    if (state == kNumberOutOfRange)
        return "A quantity or amount would become too large.";
    // The server's own words ("could not extend file ...") name its files, which tell a clerk nothing. What was being
    // stored was not, and whoever looks after the server must act before it can be.
    if (state == kDiskFull)
        return "The database server's disk is full, so this was not stored.|"
               "Ask whoever looks after the server to make room on it, then try again.";
    if (state == kDiskFailed)
        return "The database server could not read or write its disk, so this was not done.|"
               "Ask whoever looks after the server to look at its disk, then try again.";
    if (state.starts_with(kOutOfResources))
        return "The database server is short of memory or room for this work, so it was not done.|"
               "Try again in a moment. If it happens again, ask whoever looks after the server.";
    for (const Rule& rule : kRules)
        if (constraint.ends_with(rule.nameEnd))
            return rule.words;
    return state == kDuplicateKey ? "Such a record exists already." : "";
}

} // namespace korva
