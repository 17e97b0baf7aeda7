/*
 * Lets the login pick a ledger batch and calls the posting procedure that fits the kind of work.
 * Init loads the header for that kind, OK runs the post, and the window then closes. The document
 * kinds pass their site and key on, while "VAR" works from the current site, entity and period
 * instead.
 */
#include "common/ledger_batches.h"
#include "korva/entry.h"
#include "platform/beldu/beldu.h"
#include "platform/ui/file_drop.h"
#include "platform/ui/window_manager.h"

namespace korva {
namespace {

// A longer setting is cut to this length: "ABCDEFG" reaches the procedure as "ABCDE".
constexpr size_t kJournalTypeWidth = 5;

/// Asks for one of the login's ledger batches and has the database post to it.
class PostDialog : public WindowManager {
public:
    // The kind loses its trailing blanks here, so that "HA " still matches "HA" in Init and post.
    PostDialog(Context& ctx, std::string site, int sys, const std::string& kind)
        : WindowManager(ctx, "MF_Post", "Post Transaction"), site_(std::move(site)), sys_(sys),
          kind_(withoutTrailingBlanks(kind)) {
        layout(form(batch_.prompt("&Batch ID:").width(35)),
               row(stretch(), okButton().onAccepted([this] { pressOk(); }), cancelButton()));
    }

private:
    bool Init() override {
        // "VAR" belongs to a period and not to a document, so it has no header to load.
        if (kind_ == "IN")
            INT4.TryFetch(site_, sys_);
        else if (kind_ == "HA")
            HAH.TryFetch(site_, sys_);
        else if (kind_ == "ORD")
            MFOH2.TryFetch(site_, sys_);
        return true;
    }

    void pressOk() {
        if (trimmed(batch_.Shown()).empty())
            return batch_.select();
        // Another batch would be refused for the same reason, so the dialog closes either way.
        attempt(ctx, [this] { post(); });
        close();
    }

    void post() {
        if (kind_ == "IN")
            sql.call("MF_Posting", site_, sys_, batchID_);
        else if (kind_ == "HA")
            sql.call("MF_HAPosting", site_, sys_, batchID_);
        else if (kind_ == "ORD")
            sql.call("MF_OrderPosting", site_, sys_, batchID_);
        else if (kind_ == "VAR")
            sql.call("MF_VarAllocationPost", GLO.CurrentSiteID, GLO.CurrentEntityID, GLO.CurrentPeriod,
                     firstCharacters(GETCONFIG(ctx, "MF_VarJournalType"), kJournalTypeWidth), batchID_);
    }

    std::string site_;
    int sys_;
    std::string kind_;
    // Declared before batch_, which is built on a reference to it.
    std::string batchID_;
    FileDropClass& batch_ = make<FileDropClass>("BATCH", batchID_, [this] { return batchesOf(GLO.CurrentLogin); });
};

} // namespace

void MF_POST(const std::string& site, int sys, const std::string& kind) {
    runWindow<PostDialog>(site, sys, kind);
}

} // namespace korva
