#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// What a log file held when the program last read or wrote it: its length
// and a digest of its bytes. Before a save replaces the file, the program
// compares the stamp with the file as it is now, so a change made meanwhile
// by another program (a second copy saving the same log) is never
// overwritten unasked.
struct FileStamp
{
    qint64 size = -1;  // bytes; -1 when no file is known
    QByteArray digest; // SHA-1 of the bytes, in hexadecimal
    // When the file was last changed, as read just before the program read
    // it or just after it wrote it; invalid when not known. A file whose
    // length and time are both unchanged has not changed, and is not read
    // again. Not part of what two stamps compare.
    QDateTime modified;

    bool known() const { return size >= 0; }
    bool operator==(const FileStamp &other) const
    {
        return size == other.size && digest == other.digest;
    }

    // The stamp of a file holding these bytes.
    static FileStamp Of(QByteArrayView bytes);
};

namespace FileStamps {

// True when the file at `path` still holds what `stamp` describes. A file
// of another length, or of the same length with other bytes, has changed.
// An unknown stamp, no file at all or a file that cannot be read give true:
// there is nothing to lose, or the write will say why it fails.
bool StillHolds(const QString &path, const FileStamp &stamp);

} // namespace FileStamps
