#include "files/FileLib.h"

#include "app/LogWindow.h"
#include "app/Program.h"
#include "common/Public.h"
#include "files/BackgroundStamp.h"
#include "files/FileStamp.h"
#include "files/LogFile.h"
#include "files/ProgressForm.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <optional>

namespace FileLib {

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

// False when the log's own file was changed by another program since the
// log was read from it or saved to it, and the user would keep that file.
bool mayReplace(Program &program, const QString &file)
{
    if (file != program.LogPath || FileStamps::StillHolds(file, program.LogStamp))
        return true;
    return program.dialogs().MsgBox(
               QFileInfo(file).fileName()
                   + QStringLiteral(" was changed by another program since it was opened. "
                                    "Replace it with this log?"),
               MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("Confirm Replace"))
        == MsgBoxResult::Yes;
}

// Writes the log to `file` and shows `name` for it in the titles and
// messages.
bool writeLog(Program &program, const QString &name, const QString &file)
{
    if (!mayReplace(program, file))
        return false;
    LogWindow &window = program.logWindow();
    const QString title = window.windowTitle();
    window.setWindowTitle(QStringLiteral("Saving ") + name + QStringLiteral(" ... "));

    const TimeLog &log = program.log();
    LogFile::Pieces pieces;
    std::optional<BackgroundStamp> stamping;
    const LogFile::WriteResult written = LogFile::WritePieces(file, [&] {
        pieces = LogFile::FormatInPieces(log.content());
        stamping.emplace(pieces.pieces); // made while the bytes go to the disk
        return pieces.pieces;
    });
    FileStamp stamp = stamping ? stamping->Take() : FileStamp();
    if (!written.ok()) {
        window.setWindowTitle(title);
        program.dialogs().MsgBox(failureText(written.failure, written.error, name, "WriteFile"));
        return false;
    }
    // The file is complete before the bar runs; the bar only confirms it.
    program.history().markSaved();
    stamp.seen = written.seen;
    NameLog(program, name, file, stamp);
    program.progressForm().Run(name);
    return true;
}

// Writes a titled log back to the file it came from or was saved to.
bool writeBack(Program &program)
{
    const QString name = LogName(program);
    return writeLog(program, name,
                    program.LogPath.isEmpty() ? QFileInfo(name).absoluteFilePath()
                                              : program.LogPath);
}

} // namespace

QString LogName(Program &program)
{
    return Public::CurrentLogName(program.logWindow().windowTitle());
}

bool IsUntitled(Program &program)
{
    return program.logWindow().windowTitle() == Public::TitlePrefix + Public::UntitledName;
}

void SetLogName(Program &program, const QString &name)
{
    NameLog(program, name,
            name == Public::UntitledName ? QString() : QFileInfo(name).absoluteFilePath(), {});
}

void NameLog(Program &program, const QString &name, const QString &file, const FileStamp &stamp)
{
    program.LogPath = file;
    program.LogStamp = stamp;
    program.logWindow().setWindowTitle(Public::TitlePrefix + name);
}

Naming CurrentNaming(Program &program)
{
    return Naming{LogName(program), program.LogPath, program.LogStamp};
}

void RestoreNaming(Program &program, const Naming &naming)
{
    NameLog(program, naming.name, naming.file, naming.stamp);
}

bool ReadFile(Program &program, const QString &path)
{
    // Taken before the bytes: a change made while they are read shows as a
    // later time at the next save.
    const FileStamp::Seen seen = FileStamps::SeenAt(path);
    LogFile::FileBytes file = LogFile::ReadBytes(path);
    if (!file.ok()) {
        program.dialogs().MsgBox(failureText(file.failure, file.error, path, "ReadFile"));
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    BackgroundStamp stamping(file.bytes);
    // The old entries go before the new ones are made, so a large log is
    // never held twice; so does the history, which may hold a cleared log.
    // A file read starts a history of its own.
    TimeLog &log = program.log();
    log.clear();
    program.history().startNew();
    log.appendAll(LogFile::ParseText(std::move(file.bytes)));
    program.logWindow().ScrollToLastEntry();
    QGuiApplication::restoreOverrideCursor();
    FileStamp stamp = stamping.Take();
    stamp.seen = seen;
    NameLog(program, path, QFileInfo(path).absoluteFilePath(), stamp);
    return true;
}

bool WriteFile(Program &program, const QString &path)
{
    return writeLog(program, path, QFileInfo(path).absoluteFilePath());
}

void FileNew(Program &program)
{
    if (program.LogModified && !QuerySaveChanges(program))
        return;
    program.log().clear();
    SetLogName(program, Public::UntitledName);
    program.history().startNew();
}

void FileOpen(Program &program)
{
    if (program.LogModified && !QuerySaveChanges(program))
        return;
    CommonDialog &dialog = program.CMDialog1();
    dialog.Filter = LogFilter;
    dialog.FileName.clear();
    dialog.CancelError = true;
    if (dialog.ShowOpen() == CommonDialog::cdlCancel)
        return;

    // The dialog made the chosen folder the current one; the log keeps the
    // bare name.
    const QString name = QFileInfo(dialog.FileName).fileName();
    const QFileInfo file(name);
    // Bounded only by what the program can hold, as a log named on the
    // command line is: every log the program writes opens again.
    if (file.isFile() && file.size() > LogFile::MaxReadBytes) {
        program.dialogs().MsgBox(QStringLiteral("The file is too large to open."));
        return;
    }
    // A missing or unreadable file is reported by the read with its reason.
    ReadFile(program, name);
}

bool FileSave(Program &program)
{
    if (!IsUntitled(program))
        return writeBack(program);
    const QString name = GetSaveName(program, QString());
    if (name.isEmpty())
        return false;
    return WriteFile(program, name);
}

bool FileSaveAs(Program &program)
{
    const QString name =
        GetSaveName(program, IsUntitled(program) ? Public::UntitledName : LogName(program));
    if (name.isEmpty())
        return false;
    return WriteFile(program, name);
}

QString GetSaveName(Program &program, const QString &suggested)
{
    CommonDialog &dialog = program.CMDialog1();
    dialog.Filter = LogFilter;
    dialog.InitDir = program.places().startFolder;
    dialog.FileName = suggested;
    dialog.CancelError = true;
    int shown = dialog.ShowSave();
    QString result = dialog.FileTitle;
    for (;;) {
        if (shown == CommonDialog::cdlCancel)
            return QString();
        if (!QFileInfo::exists(dialog.FileName))
            return result;
        const int answer = program.dialogs().MsgBox(
            dialog.FileName + QStringLiteral(" already exists.\rDo you want to replace it?"),
            MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("Confirm Replace"));
        if (answer == MsgBoxResult::Yes)
            return result;
        dialog.FileName = suggested;
        shown = dialog.ShowSave();
        result = dialog.FileTitle;
    }
}

bool QuerySaveChanges(Program &program)
{
    const int answer = program.dialogs().MsgBox(
        LogName(program).toUpper()
            + QStringLiteral(" has been modified.\r\nDo you want to save the changes?"),
        MsgBoxStyle::YesNoCancel + MsgBoxStyle::Exclamation,
        program.logWindow().windowTitle());
    switch (answer) {
    case MsgBoxResult::No:
        return true;
    case MsgBoxResult::Yes:
        if (IsUntitled(program))
            return FileSaveAs(program);
        return writeBack(program);
    default:
        return false; // Cancel, or the box closed without an answer
    }
}

} // namespace FileLib
