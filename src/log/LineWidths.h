#pragma once

#include <QByteArrayView>
#include <QList>

#include <map>

// How many lines of the log are of each width, in columns of a fixed-pitch
// font, so that the widest is known at once after any change: adding or
// taking away a line costs the same in a log of any length.
class LineWidths
{
public:
    // The columns a UTF-8 line takes: one a character, two for a character
    // of three or four bytes (the wide characters of East Asian scripts take
    // two columns; counting all of them so may leave room, never too little).
    static qsizetype Of(QByteArrayView utf8);

    void add(qsizetype columns);
    void remove(qsizetype columns);
    void clear();
    qsizetype widest() const { return m_widest; }

private:
    static constexpr qsizetype Short = 512; // widths below this are counted in a list

    QList<qsizetype> m_short = QList<qsizetype>(Short, 0);
    std::map<qsizetype, qsizetype> m_long;
    qsizetype m_widest = 0;
};
