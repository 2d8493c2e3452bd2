#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CommonDialog;
class Dialogs;
class LogDocument;
class ProgramPlaces;
class ProgressForm;
class QWidget;
class TimeLog;
class Waiter;

// The File commands and moving the log between the program and its files:
// New, Open, Save, Save As and Exit, the question before unsaved changes are
// dropped, and the progress window that confirms a save. The log's name and
// file are the document's; a read or a save names it.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    // The file choices of both file dialogs.
    static inline const QString LogFilter =
        QStringLiteral("Log Files (*.tlg)|*.tlg|All Files (*.*)|*.*");

    // `mainWindow` owns the progress window and is closed by Exit.
    FileCommands(LogDocument &document, TimeLog &log, Dialogs &dialogs, CommonDialog &dialog,
                 Waiter &waiter, ProgramPlaces &places, QWidget &mainWindow);
    ~FileCommands() override;

    // Replaces the log by the file's entries and names the log after `path`.
    // A file that cannot be read is reported and leaves the log as it was;
    // gives false then.
    bool ReadFile(const QString &path);

    // Writes the log to `path` (resolved against the current folder), names
    // the log after it, marks it saved and shows the progress window. A
    // failure is reported, leaves the file that was there whole, the log
    // modified and its name unchanged; gives false then. When the log's own
    // file was changed by another program since it was read or saved, the
    // changed-file check decides first (without one, the user is asked
    // whether to replace it); writing nothing gives false.
    bool WriteFile(const QString &path);

    // What a save does with the log's own file when it changed since the log
    // was read from it or saved to it: given the file's full path, the check
    // gives true to go on and write the log as it then stands (which it may
    // have changed), false to write nothing.
    using ChangedFileCheck = std::function<bool(const QString &file)>;
    void SetChangedFileCheck(ChangedFileCheck check) { m_changedFileCheck = std::move(check); }

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click() { FileSave(); }
    void mnuFileSaveAs_Click() { FileSaveAs(); }
    void mnuFileExit_Click();
    // Both give true once the log was written; false when the user cancelled
    // the save dialog or the write failed.
    bool FileSave();
    bool FileSaveAs();

    // Asks for a name to save under, first suggesting `suggested`, and
    // confirms the replacement of an existing file. Gives the name without
    // its folder (the dialog has made that folder the current one), or ""
    // when cancelled.
    QString GetSaveName(const QString &suggested);

    // Asks whether to save the changes of the modified log: true to go on
    // with the command, false to abandon it (Cancel, a cancelled save dialog
    // or a failed save).
    bool QuerySaveChanges();
    // The close guard of the main window: false keeps it open. A modified
    // log is never dropped without the user's word, and a save that fails
    // keeps the window and the log.
    bool QueryClose();

    ProgressForm &progressForm();
    bool hasProgressForm() const { return m_progressForm != nullptr; }

Q_SIGNALS:
    // A file's entries are the log now.
    void logRead();

private:
    bool writeLog(const QString &name, const QString &file);
    bool writeBack();
    bool mayReplace(const QString &file);

    LogDocument &m_document;
    TimeLog &m_log;
    Dialogs &m_dialogs;
    CommonDialog &m_dialog;
    Waiter &m_waiter;
    ProgramPlaces &m_places;
    QWidget &m_mainWindow;
    std::unique_ptr<ProgressForm> m_progressForm; // over the main window, made on first use
    ChangedFileCheck m_changedFileCheck;
};
