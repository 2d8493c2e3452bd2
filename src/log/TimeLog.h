#pragma once

#include "log/EntryText.h"
#include "log/LineWidths.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

// The time log: one entry line and one entry date per entry, kept in step.
// Every change goes through one of the operations below, so the two can
// never drift apart. The entries are kept as UTF-8 in one buffer with a
// span each (EntryText); a QString is made only for what is shown, edited,
// printed or exported. The model's rows are the lines, for the visible list
// of the main window.
class TimeLog : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        DateRole = Qt::UserRole, // the entry date "mm-dd-yy"
        NewDayRole,              // true when the date differs from the entry above
    };

    // Entries lifted out of the log, or to be put into it: entry k stands (or
    // stood) at rows[k], rows ascending. The three lists are of one length.
    struct Entries
    {
        QList<qsizetype> rows;
        QStringList dates;
        QStringList lines;
    };

    // The whole log, as the log keeps it.
    struct Content
    {
        EntryText entries;
        LineWidths widths;
        qsizetype unused = 0;
    };

    explicit TimeLog(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The line for display; the date and the line for screen readers.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    qsizetype count() const { return m_entries.count(); }
    bool isEmpty() const { return m_entries.spans.isEmpty(); }
    // The text of one entry, made when asked for.
    QString line(qsizetype i) const { return EntryText::Text(m_entries.line(i)); }
    QString date(qsizetype i) const { return EntryText::Text(m_entries.date(i)); }
    // The same in UTF-8, read in place; valid until the log next changes.
    QByteArrayView lineUtf8(qsizetype i) const { return m_entries.line(i); }
    QByteArrayView dateUtf8(qsizetype i) const { return m_entries.date(i); }
    // Every entry as the log keeps it; valid until the log next changes.
    const EntryText &content() const { return m_entries; }
    // Copies of every line and every date, each made anew: for a printout
    // and for checks, never for work done on every entry of a large log.
    QStringList lines() const;
    QStringList dates() const;

    // A timed or manual entry, or one entry of a file being read.
    void append(const QString &date, const QString &line);
    // Many entries at once (reading a file), announced to views in one step.
    void appendAll(const QStringList &dates, const QStringList &lines);
    // The entries of a file read, taken as they are when the log is empty.
    void appendAll(EntryText &&entries);
    void removeLast();
    void clear();
    void replaceLine(qsizetype i, const QString &line);

    // Puts every entry at its row, the lowest row first, so that afterwards
    // entry k stands at rows[k]. What `remove` gave back goes back in order.
    void insert(const Entries &entries);
    // Removes the entries at the rows given (in any order; rows that are not
    // in the log, and repeats, are passed over) and gives them back.
    Entries remove(QList<qsizetype> rows);
    // Replaces the date and the line of one entry.
    void replace(qsizetype row, const QString &date, const QString &line);
    // Takes the whole content out, leaving the log empty, and puts a content
    // in; both move the buffer, they never copy it entry by entry.
    Content takeAll();
    void putAll(Content content);

    // The entries at the rows as text, a line each: the date, a space and
    // the entry line, as a log file holds them; the lines are joined by LF.
    QString text(const QList<qsizetype> &rows) const;

    // True when entry i has another date than the entry before it.
    bool startsNewDay(qsizetype i) const;

    // The columns of the widest line (see LineWidths), kept as lines change.
    qsizetype widestLine() const { return m_widths.widest(); }

Q_SIGNALS:
    void widestLineChanged(qsizetype columns);

private:
    qsizetype widthOf(qsizetype row) const { return LineWidths::Of(m_entries.line(row)); }
    // Tells the views when the widest line is no longer `before` wide.
    void widthsChanged(qsizetype before);

    // Announces that rows first..last changed, and with them whether the
    // row below starts a new day.
    void announce(qsizetype first, qsizetype last);

    // Puts the entry at `row` in place of what was there, its text added
    // at the end of the buffer.
    void setEntry(qsizetype row, QStringView date, QStringView line);
    // Counts bytes left unused and copies the entries into a buffer of their
    // own once those are most of it, so edits never grow the buffer without
    // bound.
    void dropped(qsizetype bytes);

    EntryText m_entries;
    LineWidths m_widths;
    qsizetype m_unused = 0; // bytes of the buffer no entry uses
};
