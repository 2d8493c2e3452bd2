#include "files/LogFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace LogFile {

namespace {

constexpr qsizetype DateWidth = 8;  // "mm-dd-yy"
constexpr qsizetype LineStart = 9;  // the entry line follows the date and one space

bool isBlank(QStringView line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

void addLine(Entries &out, QStringView line)
{
    if (isBlank(line))
        return;
    if (line.size() >= LineStart) {
        out.dates.append(line.left(DateWidth).toString());
        out.lines.append(line.mid(LineStart).toString());
        return;
    }
    qsizetype end = line.size();
    while (end > 0 && (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')))
        --end;
    out.dates.append(line.left(end).toString());
    out.lines.append(QString());
}

} // namespace

QString Decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

Entries Parse(const QByteArray &bytes)
{
    const QString text = Decode(bytes);
    Entries out;
    // About 45 characters an entry: reserving saves regrowing a large log.
    out.dates.reserve(bytes.size() / 40 + 1);
    out.lines.reserve(bytes.size() / 40 + 1);
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        addLine(out, all.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && all.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        addLine(out, all.mid(start));
    return out;
}

QByteArray Format(const QStringList &dates, const QStringList &lines)
{
    Q_ASSERT(dates.size() == lines.size());
    QString text;
    qsizetype size = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        size += dates.at(i).size() + lines.at(i).size() + 3;
    text.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += dates.at(i);
        text += QLatin1Char(' ');
        text += lines.at(i);
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

ReadResult Read(const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        result.failure = Failure::Open;
        result.error = QFileInfo(path).isDir() ? QStringLiteral("Is a directory") : file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.failure = Failure::Read;
        result.error = file.errorString();
        return result;
    }
    result.entries = Parse(bytes);
    return result;
}

WriteResult Write(const QString &path, const QStringList &dates, const QStringList &lines)
{
    WriteResult result;
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        result.failure = Failure::Open;
        result.error = QStringLiteral("Not a regular file");
        return result;
    }
    // Unbuffered: a buffered tail that a full disk cuts short at commit
    // would go unnoticed, and the short file would replace the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.failure = Failure::Open;
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = Format(dates, lines);
    // A short write is not an error by itself; writing the rest again gives
    // the system's reason (a full disk, a file size limit).
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            result.failure = Failure::Write;
            result.error = file.error() != QFileDevice::NoError ? file.errorString()
                                                                : QStringLiteral("Write failed");
            file.cancelWriting();
            return result;
        }
        done += written;
    }
#ifdef Q_OS_UNIX
    // The commit does not report a failed sync; a disk that fills only when
    // the data reaches it shows here.
    if (::fsync(file.handle()) != 0) {
        result.failure = Failure::Write;
        result.error = qt_error_string(errno);
        file.cancelWriting();
        return result;
    }
#endif
    if (!file.commit()) {
        result.failure = Failure::Commit;
        result.error = file.errorString();
    }
    return result;
}

} // namespace LogFile
