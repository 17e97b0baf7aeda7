#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace korva::host {

// Qt counts a text in UTF-16 units, of which a character outside the first plane (an emoji, say) takes two. The
// database counts characters, so the fields do too, and never keep half of one.

/// The characters in the text, each of a pair of UTF-16 units counted once.
qsizetype charactersIn(QStringView text);

/// Where the first `count` characters of the text end, in UTF-16 units.
qsizetype endOfCharacters(QStringView text, qsizetype count);

/// Keeps an entry to a number of characters. What was typed or pasted is cut to the room there was for it, as the
/// entry's own limit would cut it, but at the end of a character. The entry's own limit, in units, must leave room for
/// two units a character.
class CharacterLimit : public QValidator {
public:
    explicit CharacterLimit(QLineEdit& entry);

    /// 0 for any number.
    void setLimit(qsizetype characters) { limit_ = characters; }

    State validate(QString& text, int& cursor) const override;

private:
    QString before_;
    qsizetype limit_ = 0;
};

} // namespace korva::host
