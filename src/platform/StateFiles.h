#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// Every change the program makes to the records it keeps in its state folder
// (the running timing, the journal of the log; recovery/RecoveryFiles.h
// names them). A record must survive whatever stops the program or the
// machine, whole or not at all, so these few steps are the only ones that
// change one. Each gives the system's reason when it fails, or an empty
// text. All of them may be called from any thread.
class StateFiles
{
public:
    virtual ~StateFiles() = default;

    // Gives a piece of a file's bytes; false when it cannot be written.
    using Put = std::function<bool(QByteArrayView piece)>;
    // Puts all of a file's bytes, in as many pieces as it likes; false when
    // it had to stop.
    using Writer = std::function<bool(const Put &put)>;

    // Writes the whole file: the bytes go to a temporary beside it and are
    // on the disk before it takes the file's place, so the file is the old
    // one or the new one, even after a power cut.
    virtual QString WriteWhole(const QString &path, const Writer &write) = 0;
    // Appends the bytes to the end of a file that exists, in one write.
    virtual QString Append(const QString &path, QByteArrayView bytes) = 0;
    // Returns once what was appended to the file is on the disk.
    virtual QString Sync(const QString &path) = 0;
    // Removes the file; a file that is not there is no failure.
    virtual QString Remove(const QString &path) = 0;
    // Gives the file `from` the name `to`, which must be free.
    virtual QString Rename(const QString &from, const QString &to) = 0;
};
