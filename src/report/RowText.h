#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <functional>

// One row of an output built in place: numbers, dates, times and escapes
// are written character by character with no allocation, then the row goes
// to the output in one append. Reports and exports write one for each of
// up to millions of rows.
class RowText
{
public:
    // Where a row goes while it is made, once it has grown long: a text of
    // any length (a comment of a hand-edited log) is then escaped a piece at
    // a time and never stands whole in memory a second time.
    using Drain = std::function<void(QStringView text)>;
    void drainTo(const Drain *drain) { m_drain = drain; }

    void put(QChar c) { m_text.append(c.unicode()); }
    void put(QStringView text);
    void put(QLatin1StringView text);
    // A whole number in plain decimal, a leading minus sign when negative.
    void number(qint64 value);
    // A day as its ISO date, 2026-03-02.
    void isoDate(qint64 julianDay);
    // Minutes as h:mm: 0:05, 125:00, -0:10.
    void clock(qint64 minutes);
    // Minutes as hours with two decimals and a point: 1.50, -0.17.
    void hours(qint64 minutes);
    // A CSV field of text, in double quotes (its quotes doubled) when it
    // holds a comma, a double quote, a CR or a LF. A field that begins with
    // =, +, - or @ gets an apostrophe in front, so a spreadsheet shows it as
    // text instead of running it as a formula.
    void csvField(QStringView text);
    // A JSON string, in double quotes, with quotes, backslashes and control
    // characters escaped.
    void jsonString(QStringView text);

    qsizetype size() const { return m_text.size(); }
    QStringView view(qsizetype from, qsizetype to) const
    {
        return QStringView(m_text.constData() + from, to - from);
    }
    void appendTo(QString &out) const;
    QString toString() const;
    void clear() { m_text.clear(); }

private:
    void digits(quint64 value);
    void twoDigits(qint64 value);
    void csvChars(QStringView text, bool quoted);
    void jsonChars(QStringView text);
    // Writes a long text a piece at a time, handing the row to the drain
    // between pieces.
    template <typename Write>
    void inPieces(QStringView text, Write write);

    QVarLengthArray<char16_t, 256> m_text;
    const Drain *m_drain = nullptr;
};
