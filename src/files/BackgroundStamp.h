#pragma once

#include "files/FileStamp.h"

#include <QByteArray>

#include <thread>

// The stamp of a large file's bytes, made on a thread of its own while the
// program goes on parsing or writing the same bytes (which it shares, never
// changes); a small file's is made at once. Take waits for it.
class BackgroundStamp
{
public:
    explicit BackgroundStamp(QByteArray bytes);
    ~BackgroundStamp();
    BackgroundStamp(const BackgroundStamp &) = delete;
    BackgroundStamp &operator=(const BackgroundStamp &) = delete;

    FileStamp Take();

private:
    QByteArray m_bytes;
    FileStamp m_stamp;
    std::thread m_thread;
};
