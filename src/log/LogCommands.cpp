// Commands that edit the log: comments, clearing, totals, interruptions.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "common/Public.h"
#include "files/ClearLogCommand.h"
#include "log/EntryComment.h"
#include "log/InsertEntriesCommand.h"
#include "log/Interruption.h"
#include "log/LogHistory.h"
#include "log/LogSelection.h"
#include "log/RemoveEntriesCommand.h"
#include "log/ReplaceEntryCommand.h"
#include "log/TimeLog.h"
#include "log/Totals.h"

#include <QItemSelectionModel>
#include <QListView>

QString LogWindow::Find_Total_Times() const
{
    return TotalTimesText(m_program.log());
}

void LogWindow::cmdInterrupt_Click()
{
    const QString prompt = QStringLiteral("How long were you interrupted?");
    Dialogs &dialogs = m_program.dialogs();
    QString answer = dialogs.InputBox(prompt);
    if (answer.isEmpty())
        return;
    // Once asked again, only a number above 0 ends the question.
    while (!Interruption::IsAnswer(answer))
        answer = dialogs.InputBox(prompt);

    TimeLog &log = m_program.log();
    const std::optional<QString> last =
        log.isEmpty() ? std::nullopt : std::optional<QString>(log.line(log.count() - 1));
    const Interruption::Entry entry = Interruption::Line(last, answer);
    if (entry.outcome != Interruption::Outcome::Recorded) {
        dialogs.MsgBox(Interruption::RefusalMessage(entry.outcome));
        return;
    }
    // The interruption takes the date of the entry it interrupts.
    m_program.history().push(new InsertEntriesCommand(
        log, {{log.count()}, {log.date(log.count() - 1)}, {entry.line}},
        QStringLiteral("Interruption")));
    ScrollToLastEntry();
}

void LogWindow::List1_DblClick()
{
    // Of several chosen entries, the current one takes the comment.
    const std::optional<qsizetype> row = LogSelection::OneRow(*List1);
    if (!row)
        return;
    const qsizetype i = *row;
    TimeLog &log = m_program.log();
    // The box takes as many characters as the comment keeps.
    const QString answer = m_program.dialogs().InputBox(
        QStringLiteral("Enter a comment for this log entry."), QStringLiteral("Add Comment"),
        EntryComment::Of(log.line(i)), Public::CommentWidth);
    const auto line = EntryComment::Replaced(log.line(i), answer);
    if (!line)
        return;
    m_program.history().push(
        new ReplaceEntryCommand(log, i, log.date(i), *line, QStringLiteral("Add Comment")));
}

void LogWindow::mnuClearLog_Click()
{
    TimeLog &log = m_program.log();
    if (log.isEmpty())
        return;
    const int answer = m_program.dialogs().MsgBox(
        QStringLiteral("Erase the current log data from the display without saving changes?"),
        MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Confirm Log Clear"));
    if (answer != MsgBoxResult::Yes)
        return;
    m_program.history().push(new ClearLogCommand(m_program.document(), m_program.log()));
}

// The chosen entries go without a question: the change can be undone.
void LogWindow::mnuDeleteEntry_Click()
{
    const QList<qsizetype> rows = LogSelection::Rows(*List1);
    if (rows.isEmpty())
        return;
    const QString caption =
        rows.size() == 1 ? QStringLiteral("Delete Entry") : QStringLiteral("Delete Entries");
    m_program.history().push(new RemoveEntriesCommand(m_program.log(), rows, caption));
}

void LogWindow::mnuCopy_Click()
{
    const QList<qsizetype> rows = LogSelection::Rows(*List1);
    if (rows.isEmpty())
        return;
    m_program.clipboard().SetText(m_program.log().text(rows));
}

void LogWindow::mnuTotal_Click()
{
    m_program.dialogs().MsgBox(Find_Total_Times(), MsgBoxStyle::OKOnly,
                               QStringLiteral("Task Times"));
}
