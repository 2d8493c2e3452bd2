/*
 * Carries out the log's commands, asking through the dialogs and reading the chosen rows from the
 * selection model. Each change is wrapped in an undo command and pushed onto the history, which
 * applies it; Clear Log's command comes from the factory passed in. Copy and Total Times only read
 * the log, and Show Dates only stores a preference and announces it.
 */
#include "log/LogCommands.h"

#include "common/Public.h"
#include "log/EntryComment.h"
#include "log/InsertEntriesCommand.h"
#include "log/Interruption.h"
#include "log/LogHistory.h"
#include "log/LogSelection.h"
#include "log/RemoveEntriesCommand.h"
#include "log/ReplaceEntryCommand.h"
#include "log/TimeLog.h"
#include "log/Totals.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Preferences.h"

#include <QItemSelectionModel>

LogCommands::LogCommands(TimeLog &log, LogHistory &history, Dialogs &dialogs,
                         Clipboard &clipboard, Preferences &preferences,
                         QItemSelectionModel &selection,
                         std::function<QUndoCommand *()> makeClearLog)
    : m_log(log)
    , m_history(history)
    , m_dialogs(dialogs)
    , m_clipboard(clipboard)
    , m_preferences(preferences)
    , m_selection(selection)
    , m_makeClearLog(std::move(makeClearLog))
{
}

QString LogCommands::Find_Total_Times() const
{
    return TotalTimesText(m_log);
}

void LogCommands::cmdInterrupt_Click()
{
    const QString prompt = QStringLiteral("How long were you interrupted?");
    QString answer = m_dialogs.InputBox(prompt);
    // An empty first answer, which Cancel also gives, ends the command with nothing recorded.
    if (answer.isEmpty())
        return;
    // Once asked again, only a number above 0 ends the question.
    while (!Interruption::IsAnswer(answer))
        answer = m_dialogs.InputBox(prompt);

    // An empty log gives no last line, which Line refuses as longer than the last.
    const std::optional<QString> last = m_log.isEmpty()
        ? std::nullopt
        : std::optional<QString>(m_log.line(m_log.count() - 1));
    const Interruption::Entry entry = Interruption::Line(last, answer);
    // Recorded needs a last line, so the log is not empty and count() - 1 below is a real row; the
    // new entry goes at row count(), the end.
    if (entry.outcome != Interruption::Outcome::Recorded) {
        m_dialogs.MsgBox(Interruption::RefusalMessage(entry.outcome));
        return;
    }
    // The interruption takes the date of the entry it interrupts.
    m_history.push(new InsertEntriesCommand(
        m_log, {{m_log.count()}, {m_log.date(m_log.count() - 1)}, {entry.line}},
        QStringLiteral("Interruption")));
    // Emitted only after a recorded push; refused answers have returned already.
    Q_EMIT entryAppended();
}

void LogCommands::List1_DblClick()
{
    // Of several chosen entries, the current one takes the comment.
    const std::optional<qsizetype> row = LogSelection::OneRow(m_selection);
    // With nothing chosen there is no entry to comment on.
    if (!row)
        return;
    const qsizetype i = *row;
    // The box takes as many characters as the comment keeps.
    const QString answer = m_dialogs.InputBox(
        QStringLiteral("Enter a comment for this log entry."), QStringLiteral("Add Comment"),
        EntryComment::Of(m_log.line(i)), Public::CommentWidth);
    // Cancel or an empty answer gives no line and nothing is pushed; an answer of blanks alone
    // strips the comment.
    const auto line = EntryComment::Replaced(m_log.line(i), answer);
    if (!line)
        return;
    // The entry keeps its date; only its line text is replaced.
    m_history.push(
        new ReplaceEntryCommand(m_log, i, m_log.date(i), *line, QStringLiteral("Add Comment")));
}

void LogCommands::mnuClearLog_Click()
{
    // An empty log is left alone without asking.
    if (m_log.isEmpty())
        return;
    const int answer = m_dialogs.MsgBox(
        QStringLiteral("Erase the current log data from the display without saving changes?"),
        MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Confirm Log Clear"));
    if (answer != MsgBoxResult::Yes)
        return;
    // The history runs the command's redo, which takes the log's content and swaps its naming.
    m_history.push(m_makeClearLog());
}

// The chosen entries go without a question: the change can be undone.
void LogCommands::mnuDeleteEntry_Click()
{
    const QList<qsizetype> rows = LogSelection::Rows(m_selection);
    // An empty selection pushes nothing, so no empty change reaches the history.
    if (rows.isEmpty())
        return;
    const QString caption =
        rows.size() == 1 ? QStringLiteral("Delete Entry") : QStringLiteral("Delete Entries");
    // The rows come sorted and without duplicates from LogSelection.
    m_history.push(new RemoveEntriesCommand(m_log, rows, caption));
}

void LogCommands::mnuCopy_Click()
{
    const QList<qsizetype> rows = LogSelection::Rows(m_selection);
    if (rows.isEmpty())
        return;
    // The copied text follows the same ascending row order.
    m_clipboard.SetText(m_log.text(rows));
}

void LogCommands::mnuTotal_Click()
{
    m_dialogs.MsgBox(Find_Total_Times(), MsgBoxStyle::OKOnly, QStringLiteral("Task Times"));
}

void LogCommands::mnuShowDates_Click(bool on)
{
    // Stored before the signal, so a listener that reads ShowDatesPreferred sees the new choice.
    m_preferences.setValue(ShowDatesKey, on);
    Q_EMIT showDatesChanged(on);
}

bool LogCommands::ShowDatesPreferred() const
{
    // Off when no choice was ever stored.
    return m_preferences.value(ShowDatesKey, false).toBool();
}
