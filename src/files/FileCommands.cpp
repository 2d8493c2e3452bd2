#include "files/FileCommands.h"

#include "common/Public.h"
#include "files/BackgroundStamp.h"
#include "files/FileStamp.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "files/ProgressForm.h"
#include "log/TimeLog.h"
#include "places/ProgramPlaces.h"
#include "platform/CommonDialog.h"
#include "platform/Dialogs.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>

#include <optional>

namespace {

// "<reason> opening <path> in <procedure> " (the trailing space is part of
// the message); a failure after the open says "writing" or "reading".
QString failureText(LogFile::Failure failure, const QString &error, const QString &path,
                    const char *procedure)
{
    const char *doing = " opening ";
    if (failure == LogFile::Failure::Read)
        doing = " reading ";
    else if (failure == LogFile::Failure::Write || failure == LogFile::Failure::Commit)
        doing = " writing ";
    return error + QLatin1String(doing) + path + QLatin1String(" in ")
        + QLatin1String(procedure) + QLatin1Char(' ');
}

} // namespace

FileCommands::FileCommands(LogDocument &document, TimeLog &log, Dialogs &dialogs,
                           CommonDialog &dialog, Waiter &waiter, ProgramPlaces &places,
                           QWidget &mainWindow)
    : m_document(document)
    , m_log(log)
    , m_dialogs(dialogs)
    , m_dialog(dialog)
    , m_waiter(waiter)
    , m_places(places)
    , m_mainWindow(mainWindow)
{
}

FileCommands::~FileCommands() = default;

ProgressForm &FileCommands::progressForm()
{
    if (!m_progressForm)
        m_progressForm = std::make_unique<ProgressForm>(m_waiter, &m_mainWindow);
    return *m_progressForm;
}

// False when the log's own file was changed by another program since the
// log was read from it or saved to it, and the user would keep that file.
bool FileCommands::mayReplace(const QString &file)
{
    if (file != m_document.Path() || FileStamps::StillHolds(file, m_document.Stamp()))
        return true;
    if (m_changedFileCheck)
        return m_changedFileCheck(file);
    return m_dialogs.MsgBox(
               QFileInfo(file).fileName()
                   + QStringLiteral(" was changed by another program since it was opened. "
                                    "Replace it with this log?"),
               MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("Confirm Replace"))
        == MsgBoxResult::Yes;
}

// Writes the log to `file` and shows `name` for it in the titles and
// messages.
bool FileCommands::writeLog(const QString &name, const QString &file)
{
    if (!mayReplace(file))
        return false;
    m_document.ShowSaving(name);

    LogFile::Pieces pieces;
    std::optional<BackgroundStamp> stamping;
    const LogFile::WriteResult written = LogFile::WritePieces(file, [&] {
        pieces = LogFile::FormatInPieces(m_log.content());
        stamping.emplace(pieces.pieces); // made while the bytes go to the disk
        return pieces.pieces;
    });
    FileStamp stamp = stamping ? stamping->Take() : FileStamp();
    if (!written.ok()) {
        m_document.EndSaving();
        m_dialogs.MsgBox(failureText(written.failure, written.error, name, "WriteFile"));
        return false;
    }
    // The file is complete before the bar runs; the bar only confirms it.
    stamp.seen = written.seen;
    m_document.SetBase(m_log.content());
    m_document.Saved(name, file, stamp);
    progressForm().Run(name);
    return true;
}

// Writes a titled log back to the file it came from or was saved to.
bool FileCommands::writeBack()
{
    const QString name = m_document.Name();
    return writeLog(name, m_document.Path().isEmpty() ? QFileInfo(name).absoluteFilePath()
                                                      : m_document.Path());
}

bool FileCommands::ReadFile(const QString &path)
{
    // Taken before the bytes: a change made while they are read shows as a
    // later time at the next save.
    const FileStamp::Seen seen = FileStamps::SeenAt(path);
    LogFile::FileBytes file = LogFile::ReadBytes(path);
    if (!file.ok()) {
        m_dialogs.MsgBox(failureText(file.failure, file.error, path, "ReadFile"));
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    BackgroundStamp stamping(file.bytes);
    // The old entries go before the new ones are made, so a large log is
    // never held twice; so does the history, which may hold a cleared log.
    // A file read starts a history of its own.
    m_log.clear();
    m_document.StartNew();
    m_log.appendAll(LogFile::ParseText(std::move(file.bytes)));
    Q_EMIT logRead();
    QGuiApplication::restoreOverrideCursor();
    FileStamp stamp = stamping.Take();
    stamp.seen = seen;
    m_document.SetBase(m_log.content());
    m_document.NameLog(path, QFileInfo(path).absoluteFilePath(), stamp);
    return true;
}

bool FileCommands::WriteFile(const QString &path)
{
    return writeLog(path, QFileInfo(path).absoluteFilePath());
}

void FileCommands::mnuFileNew_Click()
{
    if (m_document.IsModified() && !QuerySaveChanges())
        return;
    m_log.clear();
    m_document.SetBase(EntryText());
    m_document.SetLogName(Public::UntitledName);
    m_document.StartNew();
}

void FileCommands::mnuFileOpen_Click()
{
    if (m_document.IsModified() && !QuerySaveChanges())
        return;
    m_dialog.Filter = LogFilter;
    m_dialog.FileName.clear();
    m_dialog.CancelError = true;
    if (m_dialog.ShowOpen() == CommonDialog::cdlCancel)
        return;

    // The dialog made the chosen folder the current one; the log keeps the
    // bare name.
    const QString name = QFileInfo(m_dialog.FileName).fileName();
    const QFileInfo file(name);
    // Bounded only by what the program can hold, as a log named on the
    // command line is: every log the program writes opens again.
    if (file.isFile() && file.size() > LogFile::MaxReadBytes) {
        m_dialogs.MsgBox(QStringLiteral("The file is too large to open."));
        return;
    }
    // A missing or unreadable file is reported by the read with its reason.
    ReadFile(name);
}

void FileCommands::mnuFileExit_Click()
{
    m_mainWindow.close();
}

bool FileCommands::FileSave()
{
    if (!m_document.IsUntitled())
        return writeBack();
    const QString name = GetSaveName(QString());
    if (name.isEmpty())
        return false;
    return WriteFile(name);
}

bool FileCommands::FileSaveAs()
{
    const QString name =
        GetSaveName(m_document.IsUntitled() ? Public::UntitledName : m_document.Name());
    if (name.isEmpty())
        return false;
    return WriteFile(name);
}

QString FileCommands::GetSaveName(const QString &suggested)
{
    m_dialog.Filter = LogFilter;
    m_dialog.InitDir = m_places.choice().startFolder;
    m_dialog.FileName = suggested;
    m_dialog.CancelError = true;
    int shown = m_dialog.ShowSave();
    QString result = m_dialog.FileTitle;
    for (;;) {
        if (shown == CommonDialog::cdlCancel)
            return QString();
        if (!QFileInfo::exists(m_dialog.FileName))
            return result;
        const int answer = m_dialogs.MsgBox(
            m_dialog.FileName + QStringLiteral(" already exists.\rDo you want to replace it?"),
            MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("Confirm Replace"));
        if (answer == MsgBoxResult::Yes)
            return result;
        m_dialog.FileName = suggested;
        shown = m_dialog.ShowSave();
        result = m_dialog.FileTitle;
    }
}

bool FileCommands::QuerySaveChanges()
{
    const int answer = m_dialogs.MsgBox(
        m_document.Name().toUpper()
            + QStringLiteral(" has been modified.\r\nDo you want to save the changes?"),
        MsgBoxStyle::YesNoCancel + MsgBoxStyle::Exclamation, m_document.Title());
    switch (answer) {
    case MsgBoxResult::No:
        return true;
    case MsgBoxResult::Yes:
        if (m_document.IsUntitled())
            return FileSaveAs();
        return writeBack();
    default:
        return false; // Cancel, or the box closed without an answer
    }
}

bool FileCommands::QueryClose()
{
    return !m_document.IsModified() || QuerySaveChanges();
}
