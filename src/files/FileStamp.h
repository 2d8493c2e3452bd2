#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

// What a log file held when the program last read or wrote it: its length
// and a digest of its bytes. Before a save replaces the file, the program
// compares the stamp with the file as it is now, so a change made meanwhile
// by another program (a second copy saving the same log) is never
// overwritten unasked.
struct FileStamp
{
    qint64 size = -1;  // bytes; -1 when no file is known
    QByteArray digest; // a 64-bit digest of the bytes, in hexadecimal
    // The file as the system showed it just before the program read it or
    // just after it wrote it. A file whose length, identity and time of last
    // change are all unchanged has not changed, and is not read again. Every
    // save puts a new file in place (another identity), so a save by another
    // copy shows even when it comes within one tick of the file system's
    // clock. Not part of what two stamps compare.
    struct Seen
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;       // bytes
        qint64 modifiedNs = -1; // -1 when not known
        bool known() const { return modifiedNs >= 0; }
        bool operator==(const Seen &) const = default;
    };
    Seen seen;

    bool known() const { return size >= 0; }
    bool operator==(const FileStamp &other) const
    {
        return size == other.size && digest == other.digest;
    }

    // The stamp of a file holding these bytes.
    static FileStamp Of(QByteArrayView bytes);
    // The stamp of a file holding these pieces, one after the other.
    static FileStamp Of(const std::vector<QByteArrayView> &pieces);
};

namespace FileStamps {

// True when the file at `path` still holds what `stamp` describes. A file
// of another length, or of the same length with other bytes, has changed.
// An unknown stamp, no file at all or a file that cannot be read give true:
// there is nothing to lose, or the write will say why it fails.
bool StillHolds(const QString &path, const FileStamp &stamp);

// How the system shows the file at `path` now; not known when there is none.
FileStamp::Seen SeenAt(const QString &path);
// How the system shows the open file `handle` (a descriptor) now, wherever
// it stands or is about to stand; not known when the system cannot say.
FileStamp::Seen SeenOf(int handle);

} // namespace FileStamps
