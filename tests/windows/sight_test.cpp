/*
 * Draws small windows by hand and checks that flawsOf names exactly the faults each one has. Each
 * case starts from a fresh Sketch with one named field, then its draw function adds the controls
 * under test through add. The flaws are then compared as whole texts, in the order in which the
 * walk comes upon them. No real window is opened, so a case depends only on the tree, the letters
 * and the focus that it sets.
 */
#include "sight.h"

#include <gmock/gmock.h>

namespace korva::test {
namespace {

/// A window drawn by hand, as its letters have already been given.
struct Sketch {
    // The focus is index 1, the first control added after the column. Without a focusable control
    // there, each case would also report that nothing in sight has the focus.
    WindowView window{.controls = {{.kind = Kind::Column}}, .root = 0, .focus = 1};

    int add(Kind kind, std::string words, int parent = 0) {
        // The walk looks up the front page of a Tabs control as children[choice], so choice must
        // be 0 there, and at least one page must be added to it.
        ControlView control{.kind = kind, .choice = kind == Kind::Tabs ? 0 : -1};
        (kind == Kind::Button || kind == Kind::Check || kind == Kind::Page ? control.text : control.prompt) =
            std::move(words);
        window.controls.push_back(control);
        const int index = static_cast<int>(window.controls.size()) - 1;
        // Children are kept in the order of adding, which is the order of the walk: in a shared
        // letter the earlier control is named first.
        window.controls[parent].children.push_back(index);
        return index;
    }
};

// The walk fails a window where the keyboard meets a dead end, and passes one where a control that has a key of its own
// goes without a letter because none of its words is left.
TEST(Sight, FindsLettersMissingSharedOrLeadingNowhere) {
    const struct {
        const char* what;
        std::function<void(Sketch&)> draw;
        std::vector<std::string> flaws;
    } cases[] = {
        {"a page with a letter free",
         [](Sketch& sketch) {
             // D belongs to the date field and G to the first page, but the A of Approval is still
             // free, so going without is a flaw.
             const int tabs = sketch.add(Kind::Tabs, "");
             sketch.add(Kind::Page, "&General", tabs);
             sketch.add(Kind::Page, "Approval", tabs);
         },
         {R"("Approval" has no accelerator)"}},
        {"a page whose letters are all taken",
         [](Sketch& sketch) {
             // The date field has D and the first page has I, which uses up both letters of Di.
             const int tabs = sketch.add(Kind::Tabs, "");
             sketch.add(Kind::Page, "&ID", tabs);
             sketch.add(Kind::Page, "Di", tabs);
         },
         {}},
        {"the default button with a letter free",
         [](Sketch& sketch) { sketch.window.defaultButton = sketch.add(Kind::Button, "OK"); },
         {R"("OK" has no accelerator)"}},
        {"a lookup's search and select",
         [](Sketch& sketch) {
             sketch.add(Kind::Entry, "&Search:");
             sketch.add(Kind::Button, "&Select");
         },
         {R"("&Search:" and "&Select" share an accelerator)"}},
        {"a page and a button",
         [](Sketch& sketch) {
             const int tabs = sketch.add(Kind::Tabs, "");
             sketch.add(Kind::Page, "&ID", tabs);
             sketch.add(Kind::Button, "&Insert");
         },
         {R"("&ID" and "&Insert" share an accelerator)"}},
        {"the Insert of two lists",
         [](Sketch& sketch) {
             for (int list = 0; list < 2; ++list)
                 sketch.window.controls[sketch.add(Kind::Button, "&Insert")].icon = Icon::Insert;
         },
         {}},
        {"a read-only field",
         [](Sketch& sketch) { sketch.window.controls[sketch.add(Kind::Entry, "&Weight:")].readOnly = true; },
         {R"(the accelerator of "&Weight:" leads nowhere)"}},
        {"a row of figures only shown",
         [](Sketch& sketch) { sketch.add(Kind::Output, "", sketch.add(Kind::Row, "&Machine ID :")); },
         {R"(the accelerator of "&Machine ID :" leads nowhere)"}},
        {"a note that is only read",
         [](Sketch& sketch) { sketch.window.controls[sketch.add(Kind::Memo, "Failed:")].readOnly = true; },
         {R"("Failed:" has no accelerator)"}},
    };
    for (const auto& [what, draw, flaws] : cases) {
        SCOPED_TRACE(what);
        Sketch sketch;
        // This must come before draw, so that the field gets index 1 and with it the focus. It
        // also takes the letter D in every case.
        sketch.window.controls[sketch.add(Kind::Entry, "&Date:")].name = "DATE";
        draw(sketch);
        // The match is exact in number and order, so an empty list demands that there is no flaw
        // at all.
        EXPECT_THAT(flawsOf(sketch.window), testing::ElementsAreArray(flaws));
    }
}

} // namespace
} // namespace korva::test
