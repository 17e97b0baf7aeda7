#include "platform/ui/letters.h"

#include <gmock/gmock.h>

namespace korva::test {
namespace {

using testing::ElementsAre;

/// A window drawn by hand: a column of what is added, with tabs where asked.
struct Sketch {
    WindowView window{.controls = {{.kind = Kind::Column}}, .root = 0};

    int add(Kind kind, std::string words, int parent = 0) {
        ControlView control{.kind = kind};
        (kind == Kind::Button || kind == Kind::Check || kind == Kind::Page ? control.text : control.prompt) =
            std::move(words);
        window.controls.push_back(control);
        const int index = static_cast<int>(window.controls.size()) - 1;
        window.controls[parent].children.push_back(index);
        return index;
    }

    std::vector<std::string> words() {
        std::vector<std::string> all;
        for (ControlView& control : window.controls)
            all.push_back(wordsOf(control));
        return {all.begin() + 1, all.end()};
    }
};

TEST(Letters, GoWhereTheWindowGaveNoneUniqueAmongWhatMeets) {
    Sketch sketch;
    sketch.add(Kind::Entry, "&Date:");
    sketch.add(Kind::Entry, "Manual Ref.:");
    sketch.window.controls[sketch.add(Kind::Entry, "Other Ref.:")].readOnly = true;
    sketch.window.controls[sketch.add(Kind::Entry, "Hidden:")].shown = false;
    sketch.add(Kind::Output, "Description:");
    const int tabs = sketch.add(Kind::Tabs, "");
    const int first = sketch.add(Kind::Page, "&Header", tabs);
    const int second = sketch.add(Kind::Page, "Footer", tabs);
    sketch.add(Kind::Entry, "Note:", first);
    sketch.add(Kind::Entry, "Note:", second);
    sketch.add(Kind::Button, "Delete && Close");
    sketch.add(Kind::Button, "Done");
    // A letter must lead somewhere: not to a field that is read-only for now, nor to a row of figures only shown.
    sketch.window.controls[sketch.add(Kind::Entry, "&Weight:")].readOnly = true;
    const int machine = sketch.add(Kind::Row, "Machine ID :");
    sketch.add(Kind::Output, "", machine);
    // A note that is only read is still scrolled and copied from.
    sketch.window.controls[sketch.add(Kind::Memo, "Failed:")].readOnly = true;

    giveLetters(sketch.window, {});
    // Pages of the same tabs never meet; a read-only or hidden field and an output need no letter.
    EXPECT_THAT(sketch.words(), ElementsAre("&Date:", "&Manual Ref.:", "Other Ref.:", "Hidden:", "Description:", "",
                                            "&Header", "Foo&ter", "&Note:", "&Note:", "Delete && &Close", "D&one",
                                            "Weight:", "Machine ID :", "", "&Failed:"));
}

TEST(Letters, MoveAnotherAsideOrTakeOneFromAControlWithAKeyOfItsOwn) {
    Sketch sketch;
    const int tabs = sketch.add(Kind::Tabs, "");
    const int page = sketch.add(Kind::Page, "&Xtra", tabs);
    sketch.add(Kind::Entry, "Ab", page);
    sketch.add(Kind::Entry, "A", page);
    sketch.add(Kind::Entry, "X");
    sketch.add(Kind::Entry, "&Y");
    sketch.add(Kind::Entry, "Y");

    sketch.window.defaultButton = sketch.add(Kind::Button, "&OK");
    sketch.add(Kind::Entry, "O");
    const int back = sketch.add(Kind::Page, "Ya", tabs);

    // The page and the default button give up their letters and find others that are free. A page whose letters are
    // all taken goes without: Ctrl+Tab still turns to it.
    const std::vector<char> letters = giveLetters(sketch.window, {});
    EXPECT_THAT(sketch.words(), ElementsAre("", "X&tra", "A&b", "&A", "&X", "&Y", "Y", "O&K", "&O", "Ya"));
    EXPECT_EQ(letters[page], 'T');
    EXPECT_EQ(letters[sketch.window.defaultButton], 'K');
    EXPECT_EQ(letters[back], 0);
}

TEST(Letters, StayWhileTheWordsHaveThem) {
    Sketch sketch;
    const int manual = sketch.add(Kind::Entry, "Manual Ref.:");
    const int more = sketch.add(Kind::Entry, "More:");
    std::vector<char> before(sketch.window.controls.size(), 0);
    before[manual] = 'R';

    WindowView view = sketch.window;
    const std::vector<char> letters = giveLetters(view, before);
    EXPECT_EQ(view.controls[manual].prompt, "Manual &Ref.:");
    EXPECT_EQ(view.controls[more].prompt, "&More:");
    EXPECT_EQ(giveLetters(sketch.window, letters), letters);
}

} // namespace
} // namespace korva::test
