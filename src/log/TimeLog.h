#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

// The time log: one entry line and one entry date per entry, kept in step.
// Every change goes through one of the operations below, so the two lists
// can never drift apart. The model's rows are the lines, for the visible
// list of the main window.
class TimeLog : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TimeLog(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    qsizetype count() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QString &line(qsizetype i) const { return m_lines.at(i); }
    const QString &date(qsizetype i) const { return m_dates.at(i); }
    const QStringList &lines() const { return m_lines; }
    const QStringList &dates() const { return m_dates; }

    // A timed or manual entry, or one entry of a file being read.
    void append(const QString &date, const QString &line);
    // Many entries at once (reading a file), announced to views in one step.
    void appendAll(const QStringList &dates, const QStringList &lines);
    // An interruption: the line with a copy of the last entry's date.
    void appendInterruption(const QString &line);
    void removeLast();
    void clear();
    void replaceLine(qsizetype i, const QString &line);

private:
    QStringList m_lines;
    QStringList m_dates;
};
