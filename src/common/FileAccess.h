#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reading and writing the user's files safely: a reader takes only a regular
// file and a bounded amount of it, so a pipe, a device or a link to one
// neither blocks nor fills the memory; a writer never puts a new file in
// place of a device, a pipe or a symbolic link.
namespace FileAccess {

// The reason given for a path that names something other than a regular file.
inline const QString NotRegular = QStringLiteral("Not a regular file");

enum class ReadFailure {
    None,
    Open, // missing, not a regular file, larger than the bound, or refused
    Read, // reading the opened file failed
};

struct ReadResult
{
    ReadFailure failure = ReadFailure::None;
    QString error; // the system's description of the failure, or ours
    QByteArray bytes;
    bool ok() const { return failure == ReadFailure::None; }
};

// The whole regular file at `path` (links followed), if it holds at most
// `maxBytes` bytes. A pipe or a device is refused before it is opened, and
// is opened in a way that cannot block should it take the file's place in
// between. A larger file is refused with "File larger than " and the bound
// ("1 GiB").
ReadResult ReadRegular(const QString &path, qint64 maxBytes);

// Opens the file at `path` for reading as ReadRegular does, with the same
// checks and failures, and gives its length when opened in `size`; nothing
// is read.
ReadResult OpenRegular(const QString &path, qint64 maxBytes, QFile &file, qint64 &size);

// A size as the messages give it: "1 GiB", "64 KiB", "1000 bytes".
QString SizeText(qint64 bytes);

struct SaveTarget
{
    QString path;  // where the bytes go: `path` with its symbolic links followed
    QString error; // why nothing may be written there; empty when it may
    bool ok() const { return error.isEmpty(); }
};

// Where a save of `path` writes. A symbolic link is followed to the file it
// names, so the link stays a link and that file gets the bytes (a link to no
// file yet makes it). A device or a pipe is refused with NotRegular, a
// circle of links with the system's reason.
SaveTarget SaveTargetOf(const QString &path);

} // namespace FileAccess
