/*
 * Makes a file's stamp at once below 4 MiB, otherwise on a thread working on the moved-in bytes or
 * pieces. Take and the destructor both join first, so the stamp is read only after the thread
 * wrote it.
 */
#include "files/BackgroundStamp.h"

namespace {
// Below this a thread costs more than it saves: the stamp is made at once.
constexpr qsizetype ThreadFrom = 4 * 1024 * 1024;
} // namespace

BackgroundStamp::BackgroundStamp(QByteArray bytes)
{
    if (bytes.size() < ThreadFrom) {
        m_stamp = FileStamp::Of(bytes);
        return;
    }
    m_bytes = std::move(bytes);
    m_thread = std::thread([this] { m_stamp = FileStamp::Of(m_bytes); });
}

BackgroundStamp::BackgroundStamp(std::vector<QByteArrayView> pieces)
{
    qsizetype size = 0;
    for (const QByteArrayView piece : pieces)
        size += piece.size();
    if (size < ThreadFrom) {
        m_stamp = FileStamp::Of(pieces);
        return;
    }
    m_pieces = std::move(pieces);
    m_thread = std::thread([this] { m_stamp = FileStamp::Of(m_pieces); });
}

BackgroundStamp::~BackgroundStamp()
{
    if (m_thread.joinable())
        m_thread.join();
}

FileStamp BackgroundStamp::Take()
{
    if (m_thread.joinable())
        m_thread.join();
    // Joined already, so the held data can be dropped.
    m_bytes = QByteArray();
    m_pieces.clear();
    return m_stamp;
}
