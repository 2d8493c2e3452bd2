#pragma once

#include "files/FileStamp.h"

#include <QString>

class Program;

// Moving the log between the main window and files, and the File commands.
// The main window's title is the one record of the log's name:
// "Brindlewax - " and the name, "Untitled" for a log never read or saved.
namespace FileLib {

// The file choices of both file dialogs.
inline const QString LogFilter = QStringLiteral("Log Files (*.tlg)|*.tlg|All Files (*.*)|*.*");

// Replaces the log by the file's entries and names the log after `path`.
// A file that cannot be read is reported and leaves the log as it was;
// gives false then.
bool ReadFile(Program &program, const QString &path);

// Writes the log to `path` (resolved against the current folder), names the
// log after it, marks it saved and shows the progress window. A failure is
// reported, leaves the file that was there whole, the log marked modified
// and its name unchanged; gives false then. When the log's own file was
// changed by another program since it was read or saved, the user is asked
// first; No writes nothing and gives false.
bool WriteFile(Program &program, const QString &path);

void FileNew(Program &program);
void FileOpen(Program &program);
// Both give true once the log was written; false when the user cancelled the
// save dialog or the write failed.
bool FileSave(Program &program);
bool FileSaveAs(Program &program);

// Asks for a name to save under, first suggesting `suggested`, and confirms
// the replacement of an existing file. Gives the name without its folder (the
// dialog has made that folder the current one), or "" when cancelled.
QString GetSaveName(Program &program, const QString &suggested);

// Asks whether to save the changes of the modified log: true to go on with
// the command, false to abandon it (Cancel, a cancelled save dialog or a
// failed save).
bool QuerySaveChanges(Program &program);

// The log's name as the main window's title records it.
QString LogName(Program &program);
bool IsUntitled(Program &program);
// Names the log after the file `name` stands for now (resolved against the
// current folder): the title shows `name` and later saves go to that file.
// UntitledName makes the log untitled.
void SetLogName(Program &program, const QString &name);
// Names the log: the title shows `name`, later saves go to `file` (a full
// path; empty for an untitled log), which held what `stamp` says when the
// log was last read from it or saved to it.
void NameLog(Program &program, const QString &name, const QString &file, const FileStamp &stamp);

// The name the title shows and the file behind it (empty for an untitled
// log), taken and given back whole, wherever the current folder has moved.
struct Naming
{
    QString name;
    QString file;
    FileStamp stamp;
};
Naming CurrentNaming(Program &program);
void RestoreNaming(Program &program, const Naming &naming);

} // namespace FileLib
