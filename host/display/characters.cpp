/*
 * Counts and cuts text in whole characters, a surrogate pair being one, and holds a line edit to a
 * limit of them. The validator shortens what an edit added rather than refusing it, finding the
 * addition by comparison with the text of the last textChanged.
 */
#include "characters.h"

#include <algorithm>

namespace korva::host {

qsizetype charactersIn(QStringView text) {
    return text.size() - std::ranges::count_if(text, [](QChar unit) { return unit.isLowSurrogate(); });
}

qsizetype endOfCharacters(QStringView text, qsizetype count) {
    qsizetype at = 0;
    for (; at < text.size() && count > 0; --count)
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return at;
}

CharacterLimit::CharacterLimit(QLineEdit& entry) : QValidator(&entry) {
    connect(&entry, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QValidator::State CharacterLimit::validate(QString& text, int& cursor) const {
    if (limit_ <= 0 || charactersIn(text) <= limit_)
        return Acceptable;
    // The change lies between what the text before it and after it have in common at either end.
    qsizetype start = 0;
    // With a limit of 5, pasting XYZ after ab in abcd gives start 2, end 2 and 4 kept, so abXcd
    // remains.
    while (start < before_.size() && start < text.size() && before_[start] == text[start])
        ++start;
    // Different characters can share a high surrogate, so the pair goes whole into the changed
    // part.
    if (start > 0 && text[start - 1].isHighSurrogate())
        --start;
    qsizetype end = 0;
    while (end < before_.size() - start && end < text.size() - start &&
           before_[before_.size() - 1 - end] == text[text.size() - 1 - end])
        ++end;
    if (end > 0 && text[text.size() - end].isLowSurrogate())
        --end;
    const QStringView added = QStringView(text).sliced(start, text.size() - start - end);
    const qsizetype kept = charactersIn(text) - charactersIn(added);
    // Where the surrounding text alone exceeds the limit, nothing added stays.
    const QString fitted = added.first(endOfCharacters(added, std::max<qsizetype>(0, limit_ - kept))).toString();
    text = text.first(start) + fitted + text.last(end);
    cursor = static_cast<int>(start + fitted.size());
    return Acceptable;
}

} // namespace korva::host
