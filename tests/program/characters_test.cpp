#include "display/characters.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace korva::test {
namespace {

/// Made before any widget. Left to the end of the process: destroyed among the other statics at exit, it would crash.
struct Application {
    Application() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test-program";
        static char* argv[] = {name, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(argc, argv);
    }
};

/// An entry kept to so many characters, as the windows keep one to its column.
class Characters : public testing::Test {
protected:
    Characters() {
        entry.setMaxLength(2 * kRemark);
        limit->setLimit(kRemark);
        entry.setValidator(limit);
    }

    /// What the entry holds after these are typed or pasted at its cursor, one after the other.
    std::string afterInserting(std::initializer_list<QString> pieces) {
        for (const QString& piece : pieces)
            entry.insert(piece);
        return entry.text().toStdString();
    }

    static constexpr int kRemark = 25;
    const Application application;
    QLineEdit entry;
    host::CharacterLimit* limit = new host::CharacterLimit(entry);
};

TEST_F(Characters, AnEntryHoldsAsManyCharactersAsItsColumnAndNeverHalfOfOne) {
    const QString letters(24, 'a');
    const QString hebrew = QString::fromUtf8("שלום עולם ");
    const QString emoji = QString::fromUtf8("😀");
    const std::string emojiUtf8 = emoji.toStdString();
    struct Case {
        std::initializer_list<QString> typed;
        std::string held;
    };
    const Case cases[] = {
        {{letters, emoji}, std::string(24, 'a') + emojiUtf8},
        // One character of room, and a pair of units would have overfilled it by one.
        {{letters, emoji, "b"}, std::string(24, 'a') + emojiUtf8},
        {{QString(25, 'a'), emoji}, std::string(25, 'a')},
        {{hebrew + hebrew + hebrew + hebrew}, (hebrew + hebrew + QString::fromUtf8("שלום ")).toStdString()},
        {{emoji.repeated(20) + letters}, (emoji.repeated(20) + "aaaaa").toStdString()},
        {{emoji.repeated(30)}, emoji.repeated(25).toStdString()},
    };
    for (const Case& typed : cases) {
        entry.clear();
        EXPECT_EQ(afterInserting(typed.typed), typed.held);
    }
}

TEST_F(Characters, WhatIsPastedIntoTheMiddleIsCutAndTheRestStays) {
    const QString emoji = QString::fromUtf8("😀");
    entry.setText(QString(10, 'a') + QString(10, 'z'));
    entry.setCursorPosition(10);
    EXPECT_EQ(afterInserting({emoji.repeated(10)}),
              std::string(10, 'a') + emoji.repeated(5).toStdString() + std::string(10, 'z'));
    EXPECT_EQ(entry.cursorPosition(), 20);
    // A full entry takes no more, wherever the cursor is.
    entry.setCursorPosition(0);
    EXPECT_EQ(afterInserting({"b"}), std::string(10, 'a') + emoji.repeated(5).toStdString() + std::string(10, 'z'));
}

TEST_F(Characters, TheCutOfAMemoFallsBetweenCharacters) {
    const QString text = QString::fromUtf8("a😀b😀");
    EXPECT_EQ(host::charactersIn(text), 4);
    EXPECT_EQ(host::endOfCharacters(text, 2), 3);
    EXPECT_EQ(host::endOfCharacters(text, 4), 6);
    EXPECT_EQ(host::endOfCharacters(text, 9), 6);
}

} // namespace
} // namespace korva::test
