#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Clipboard;
class Dialogs;
class LogHistory;
class Preferences;
class QItemSelectionModel;
class QUndoCommand;
class TimeLog;

// The commands on the log itself: a comment on an entry, Clear Log, Total
// Times, an interruption, Delete Entry and Copy on the chosen entries, and
// whether the list shows the entries' dates. Every change goes through the
// history, so it can be undone.
class LogCommands : public QObject
{
    Q_OBJECT

public:
    // The user's preference for the date column (off unless chosen).
    static inline const QString ShowDatesKey = QStringLiteral("ShowDates");

    // `selection` holds the entries chosen in the visible log; `makeClearLog`
    // makes the change Clear Log pushes (it renames the log too).
    LogCommands(TimeLog &log, LogHistory &history, Dialogs &dialogs, Clipboard &clipboard,
                Preferences &preferences, QItemSelectionModel &selection,
                std::function<QUndoCommand *()> makeClearLog);

    // The per-task totals of the log as tab-aligned text.
    QString Find_Total_Times() const;

    void cmdInterrupt_Click();
    // A double-click or Enter on an entry, or Add Comment.
    void List1_DblClick();
    void mnuClearLog_Click();
    void mnuTotal_Click();
    void mnuDeleteEntry_Click();
    void mnuCopy_Click();
    // Show Dates was checked or unchecked; the choice is kept.
    void mnuShowDates_Click(bool on);
    bool ShowDatesPreferred() const;

Q_SIGNALS:
    // An entry was appended at the end of the log.
    void entryAppended();
    void showDatesChanged(bool on);

private:
    TimeLog &m_log;
    LogHistory &m_history;
    Dialogs &m_dialogs;
    Clipboard &m_clipboard;
    Preferences &m_preferences;
    QItemSelectionModel &m_selection;
    std::function<QUndoCommand *()> m_makeClearLog;
};
