#pragma once

#include <QString>
#include <QUndoCommand>

class TimeLog;

// Gives one entry another date and line (a comment, an edit); undone, the
// entry has its old ones again.
class ReplaceEntryCommand final : public QUndoCommand
{
public:
    ReplaceEntryCommand(TimeLog &log, qsizetype row, const QString &date, const QString &line,
                        const QString &caption);

    void redo() override;
    void undo() override;

private:
    // The log takes the kept date and line, and the command keeps the ones
    // they replace, so redo and undo are the same step.
    void exchange();

    TimeLog &m_log;
    qsizetype m_row;
    QString m_date;
    QString m_line;
};
