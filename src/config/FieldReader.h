#pragma once

#include <QString>

#include <optional>

// Reads the configuration text in the two ways its lines are read back:
// whole lines, and delimited fields. Each read takes the next piece of the
// text and gives std::nullopt once the text has run out.
class FieldReader
{
public:
    explicit FieldReader(QString text);

    // The text up to the next line break (CR LF, CR or LF), without it.
    std::optional<QString> wholeLine();

    // The next field: blanks before and after it are dropped; it ends at a
    // comma (the next field then starts on the same line) or at the line's
    // end; a field that opens with a double quote runs to the closing quote,
    // and what follows that quote up to the delimiter is passed over.
    std::optional<QString> field();

private:
    bool atLineEnd() const;
    void skipLineEnd();

    QString m_text;
    qsizetype m_pos = 0;
};
