#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// One row of an output built in place: numbers, dates, times and escapes
// are written character by character with no allocation, then the row goes
// to the output in one append. Reports and exports write one for each of
// up to millions of rows.
class RowText
{
public:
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
    // A CSV field, in double quotes (its quotes doubled) when it holds a
    // comma, a double quote, a CR or a LF.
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
    void twoDigits(qint64 value);

    QVarLengthArray<char16_t, 256> m_text;
};
