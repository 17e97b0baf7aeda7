#pragma once

#include "platform/thread/display.h"

namespace korva {

/// The letter marked with "&" in these words, in upper case; 0 when there is none.
char acceleratorIn(std::string_view words);

/// The words that carry a control's accelerator: the caption of a page, check or button, the prompt of anything else.
std::string& wordsOf(ControlView& control);

/// Whether the user has another key for it: Ctrl+Tab turns to a page, Ctrl+Enter presses the default button, and Esc
/// the cancel button.
bool hasKeyOfItsOwn(const WindowView& window, int index);

/// Stands in the letters for one that was taken away: it matches no key.
inline constexpr char kLetterGivenUp = '\x7f';

/// Gives an accelerator to every prompt and caption that the focus can reach and that its window gave none, so that a
/// clerk can get anywhere from the keyboard. A letter is taken from the words themselves, the start of a word first,
/// and is one that nothing else shown at the same time uses, on the page in front or not. Pages of the same tabs never
/// meet, so they may use the same letters. Where all letters of the words are taken, one is taken away from a control
/// that has a key of its own.
///
/// `before` are the letters given the last time: a control keeps its letter for as long as its words still have it, so
/// that a letter does not wander while the window is in use. Returns the letter of each control: 0 where it keeps its
/// own or has none, kLetterGivenUp where its own was taken away. The view shows them.
std::vector<char> giveLetters(WindowView& window, const std::vector<char>& before);

} // namespace korva
