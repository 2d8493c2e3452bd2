#include "files/BackgroundStamp.h"

BackgroundStamp::BackgroundStamp(QByteArray bytes)
    : m_bytes(std::move(bytes))
    , m_thread([this] { m_stamp = FileStamp::Of(m_bytes); })
{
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
