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

BackgroundStamp::~BackgroundStamp()
{
    if (m_thread.joinable())
        m_thread.join();
}

FileStamp BackgroundStamp::Take()
{
    if (m_thread.joinable())
        m_thread.join();
    m_bytes = QByteArray();
    return m_stamp;
}
