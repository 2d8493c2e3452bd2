#include "files/FileStamp.h"

#include "common/FileAccess.h"
#include "files/LogFile.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace {

// A 64-bit digest of the bytes (the XXH64 construction: four lanes of
// multiply and rotate over 32 bytes at a time), many times faster than a
// cryptographic hash. The stamp guards against a change made by another
// program, never against someone forging one, and with the length beside it
// two different files of the same size share a digest once in 2^64.
constexpr quint64 Prime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 Prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 Prime3 = 0x165667B19E3779F9ULL;
constexpr quint64 Prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 Prime5 = 0x27D4EB2F165667C5ULL;

constexpr quint64 rotl(quint64 x, int r) { return (x << r) | (x >> (64 - r)); }

quint64 read64(const uchar *p)
{
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return qFromLittleEndian(v);
}

quint32 read32(const uchar *p)
{
    quint32 v;
    std::memcpy(&v, p, sizeof v);
    return qFromLittleEndian(v);
}

constexpr quint64 mixLane(quint64 acc, quint64 input)
{
    return rotl(acc + input * Prime2, 31) * Prime1;
}

constexpr quint64 merge(quint64 acc, quint64 lane)
{
    return (acc ^ mixLane(0, lane)) * Prime1 + Prime4;
}

// The digest of bytes that come in pieces: the same as of the bytes whole.
class Digest64
{
public:
    void add(QByteArrayView bytes)
    {
        const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
        const uchar *const end = p + bytes.size();
        m_total += quint64(bytes.size());
        if (m_held > 0) {
            const qsizetype take = std::min<qsizetype>(32 - m_held, end - p);
            std::memcpy(m_block + m_held, p, size_t(take));
            m_held += take;
            p += take;
            if (m_held < 32)
                return;
            block(m_block);
            m_held = 0;
        }
        for (; end - p >= 32; p += 32)
            block(p);
        std::memcpy(m_block, p, size_t(end - p));
        m_held = end - p;
    }

    quint64 finish() const
    {
        quint64 h;
        if (m_total >= 32) {
            h = rotl(m_v1, 1) + rotl(m_v2, 7) + rotl(m_v3, 12) + rotl(m_v4, 18);
            h = merge(merge(merge(merge(h, m_v1), m_v2), m_v3), m_v4);
        } else {
            h = Prime5;
        }
        h += m_total;
        const uchar *p = m_block;
        const uchar *const end = m_block + m_held;
        for (; end - p >= 8; p += 8)
            h = rotl(h ^ mixLane(0, read64(p)), 27) * Prime1 + Prime4;
        if (end - p >= 4) {
            h = rotl(h ^ (quint64(read32(p)) * Prime1), 23) * Prime2 + Prime3;
            p += 4;
        }
        for (; p < end; ++p)
            h = rotl(h ^ (*p * Prime5), 11) * Prime1;
        h ^= h >> 33;
        h *= Prime2;
        h ^= h >> 29;
        h *= Prime3;
        h ^= h >> 32;
        return h;
    }

private:
    void block(const uchar *p)
    {
        m_v1 = mixLane(m_v1, read64(p));
        m_v2 = mixLane(m_v2, read64(p + 8));
        m_v3 = mixLane(m_v3, read64(p + 16));
        m_v4 = mixLane(m_v4, read64(p + 24));
    }

    quint64 m_v1 = Prime1 + Prime2;
    quint64 m_v2 = Prime2;
    quint64 m_v3 = 0;
    quint64 m_v4 = 0 - Prime1;
    quint64 m_total = 0;
    uchar m_block[32] = {};
    qsizetype m_held = 0;
};

QByteArray hex(quint64 digest)
{
    return QByteArray::number(digest, 16).rightJustified(16, '0');
}

// A stamp made by an earlier version of the program (a journal it left)
// holds a SHA-1 digest: 40 hexadecimal digits.
constexpr qsizetype Sha1Digits = 40;

QByteArray digestOf(QByteArrayView bytes, qsizetype digits)
{
    if (digits == Sha1Digits)
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    Digest64 digest;
    digest.add(bytes);
    return hex(digest.finish());
}

} // namespace

FileStamp FileStamp::Of(QByteArrayView bytes)
{
    FileStamp stamp;
    stamp.size = bytes.size();
    stamp.digest = digestOf(bytes, 16);
    return stamp;
}

FileStamp FileStamp::Of(const std::vector<QByteArrayView> &pieces)
{
    FileStamp stamp;
    stamp.size = 0;
    Digest64 digest;
    for (const QByteArrayView piece : pieces) {
        stamp.size += piece.size();
        digest.add(piece);
    }
    stamp.digest = hex(digest.finish());
    return stamp;
}

namespace FileStamps {

bool StillHolds(const QString &path, const FileStamp &stamp)
{
    if (!stamp.known())
        return true;
    const QFileInfo now(path);
    if (!now.exists())
        return true;
    // A length that differs tells at once; the same length needs the bytes.
    if (now.size() != stamp.size)
        return false;
    if (stamp.seen.known() && SeenAt(path) == stamp.seen)
        return true;
    const FileAccess::ReadResult read = FileAccess::ReadRegular(path, LogFile::MaxReadBytes);
    if (!read.ok())
        return true;
    return read.bytes.size() == stamp.size
        && digestOf(read.bytes, stamp.digest.size()) == stamp.digest;
}

namespace {

FileStamp::Seen seenOf(const struct stat &status)
{
    FileStamp::Seen seen;
    seen.device = quint64(status.st_dev);
    seen.inode = quint64(status.st_ino);
    seen.size = qint64(status.st_size);
    seen.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return seen;
}

} // namespace

FileStamp::Seen SeenAt(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return seenOf(status);
}

FileStamp::Seen SeenOf(int handle)
{
    struct stat status = {};
    if (handle < 0 || ::fstat(handle, &status) != 0)
        return {};
    return seenOf(status);
}

} // namespace FileStamps
