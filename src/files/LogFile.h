#pragma once

#include "files/FileStamp.h"
#include "log/EntryText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The log file: one line per entry, its eight-character date, one space and
// its entry line, each line ended by CR LF; no header and no trailer. Files
// are read as FileText says: UTF-8, UTF-16 or UTF-32 by their byte-order
// mark; without one, each line that is not valid UTF-8 is read as
// Windows-1252 on its own, so logs written in that code page still open and
// one stray byte changes no other line. Lines may end in CR LF, a lone CR or
// a lone LF. What the program writes is UTF-8; a line read from a file is
// written back byte for byte until it is changed.
namespace LogFile {

// The entries of a log, dates and lines in step.
struct Entries
{
    QStringList dates;
    QStringList lines;
};

// Where a read or a write stopped.
enum class Failure {
    None,
    Open,   // the file (or, for a write, its temporary beside it) could not be opened
    Read,   // reading the opened file failed
    Write,  // writing the temporary failed (a full disk shows here or at Commit)
    Commit, // the temporary could not replace the file
};

// A whole file's bytes, as read.
struct FileBytes
{
    Failure failure = Failure::None;
    QString error; // the system's description of the failure
    QByteArray bytes;
    bool ok() const { return failure == Failure::None; }
};

struct ReadResult
{
    Failure failure = Failure::None;
    QString error;
    bool ok() const { return failure == Failure::None; }
};

struct WriteResult
{
    Failure failure = Failure::None;
    QString error;
    // The file written, as the system showed it just before it took the
    // path: what stands there afterwards may already be another program's.
    FileStamp::Seen seen;
    bool ok() const { return failure == Failure::None; }
};

// The entries of a file's bytes, decoded as above (a byte-order mark is
// dropped and never kept in the first date). A line of nine characters or
// more gives its first eight as the date and everything after the ninth as
// the line. A blank line (nothing but spaces or tabs) is skipped; any other
// shorter line is kept as an entry with the text as its date (trailing
// blanks dropped) and an empty line, so nothing in the file is lost on the
// next save. The bytes are let go on return: pass a large file's with
// std::move.
Entries Parse(QByteArray bytes);

// The same entries kept as the log keeps them: UTF-8 text with a span for
// each entry. A file's bytes become the text itself, so a file is never held
// twice; a UTF-16 or UTF-32 file is decoded to UTF-8 first. An entry whose
// date, one byte and line are not its file line (a line in Windows-1252, a
// short line) is added as text after the bytes with its file line as its
// Original, so Format gives the file's own bytes back.
EntryText ParseText(QByteArray bytes);

// The entries of a file's bytes one by one, in order, by the rules of Parse,
// for a log too large to hold as lists. The views last for the call only.
void ForEachEntry(QByteArrayView bytes,
                  const std::function<void(QStringView date, QStringView line)> &entry);

// Reads the log file at `path` entry by entry as ForEachEntry does, without
// holding it: a regular file as ReadBytes takes one, of any size, read
// ReadPieceBytes at a time up to its length when opened. A failure to open
// comes before the first entry; a file cut short while it is read fails at
// Read after the entries before the cut.
ReadResult ReadEntries(const QString &path,
                       const std::function<void(QStringView date, QStringView line)> &entry);
// The bytes ReadEntries reads at a time (4 MiB).
inline constexpr qint64 ReadPieceBytes = qint64(4) << 20;

// The bytes of a log file for the entries; `dates` and `lines` are in step.
QByteArray Format(const QStringList &dates, const QStringList &lines);
// The same for entries kept as the log keeps them: an entry read from a file
// and not changed since is its file line, byte for byte (EntryText::fileLine).
QByteArray Format(const EntryText &entries);

// The bytes Format gives, in pieces that read one after the other: long
// stretches of the entries' own buffer where they already stand as the
// file's lines (a log just read, and whatever has not changed since), and
// the rest formatted into `formatted`. A large log read from its file is
// written again without a copy. The pieces stay valid while the entries and
// this value are unchanged (moving it keeps them).
struct Pieces
{
    QByteArray formatted;
    std::vector<QByteArrayView> pieces;
};
Pieces FormatInPieces(const EntryText &entries);

// The largest log file read, in bytes (1 GiB): far beyond any log kept by
// hand, and still one the program can hold.
inline constexpr qint64 MaxReadBytes = qint64(1) << 30;

// The whole file at `path`: a regular file (links followed) of at most
// MaxReadBytes. Anything else fails at Open with its reason ("Not a regular
// file", "File larger than 1 GiB").
FileBytes ReadBytes(const QString &path);

// Writes the log to `path` through a temporary file that replaces the old
// file only once it is complete: on any failure the old file is left whole.
// A symbolic link is written through to the file it names. A path that is
// not a regular file (a device, a pipe) is refused, so a save never puts a
// file in place of it. A file in a folder where no temporary can be made is
// written in place.
WriteResult Write(const QString &path, const QStringList &dates, const QStringList &lines);

// Writes any file the same way: `content` makes the bytes once the temporary
// is open, so a refused path costs no work.
WriteResult WriteBytes(const QString &path, const std::function<QByteArray()> &content);
// The same, the bytes given in pieces written one after the other.
WriteResult WritePieces(const QString &path,
                        const std::function<std::vector<QByteArrayView>()> &content);

} // namespace LogFile
