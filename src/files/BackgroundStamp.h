#pragma once

#include "files/FileStamp.h"

#include <QByteArray>

#include <thread>
#include <vector>

// The stamp of a large file's bytes, made on a thread of its own while the
// program goes on parsing or writing the same bytes (which it shares, never
// changes); a small file's is made at once. Take waits for it.
class BackgroundStamp
{
public:
    explicit BackgroundStamp(QByteArray bytes);
    // The stamp of a file holding the pieces one after the other; they must
    // stay valid and unchanged until Take.
    explicit BackgroundStamp(std::vector<QByteArrayView> pieces);
    ~BackgroundStamp();
    BackgroundStamp(const BackgroundStamp &) = delete;
    BackgroundStamp &operator=(const BackgroundStamp &) = delete;

    FileStamp Take();

private:
    QByteArray m_bytes;
    std::vector<QByteArrayView> m_pieces;
    FileStamp m_stamp;
    std::thread m_thread;
};
