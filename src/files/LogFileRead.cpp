// Reading log files: the entries of a file's bytes, whole or entry by entry.
#include "files/LogFile.h"

#include "common/FileAccess.h"
#include "common/FileText.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>
#include <limits>

namespace LogFile {

namespace {

constexpr qsizetype DateWidth = 8;  // "mm-dd-yy"
constexpr qsizetype LineStart = 9;  // the entry line follows the date and one character

// True for a file line of nothing but spaces and tabs, which is no entry.
template <typename View>
bool isBlank(View line)
{
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t')
            return false;
    return true;
}

// The entry of one file line, its date and its line, given to `take`; a
// blank line gives none. A line of nine characters or more gives its first
// eight as the date and everything after the ninth as the line; a shorter
// one is a date alone, its trailing blanks dropped.
template <typename Take>
void entryOf(QStringView line, Take take)
{
    if (isBlank(line))
        return;
    if (line.size() >= LineStart) {
        take(line.left(DateWidth), line.mid(LineStart));
        return;
    }
    qsizetype end = line.size();
    while (end > 0 && (line.at(end - 1) == QLatin1Char(' ') || line.at(end - 1) == QLatin1Char('\t')))
        --end;
    take(line.left(end), QStringView());
}

// True when the line's first nine characters are its first nine bytes, so
// its entry stands in the file's bytes as they are: date, one byte, line.
bool splitsInPlace(QByteArrayView line)
{
    if (line.size() < LineStart)
        return false;
    for (qsizetype k = 0; k < LineStart; ++k)
        if (uchar(line[k]) >= 0x80)
            return false;
    return true;
}

// Gives each line of the text from `start` on to `take`, without its end
// (CR LF, CR or LF).
template <typename Take>
void forEachLine(QStringView all, qsizetype start, Take take)
{
    const qsizetype n = all.size();
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = all.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        take(all.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && all.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        take(all.sliced(start));
}

// The same for bytes, finding the line ends with memchr: a log's lines end
// in LF or CR LF nearly always, and a lone CR is looked for within a line.
// A line end byte is never part of a UTF-8 or Windows-1252 character, so
// undecoded bytes split as well as text.
template <typename Take>
void forEachByteLine(QByteArrayView all, qsizetype start, Take take)
{
    const char *at = all.data() + start;
    const char *const end = all.data() + all.size();
    while (at < end) {
        const char *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        const char *stop = lf ? lf : end;
        // Every lone CR before the LF ends a line of its own.
        while (const char *cr = static_cast<const char *>(std::memchr(at, '\r', size_t(stop - at)))) {
            if (cr + 1 == stop && lf)
                break; // CR LF
            take(QByteArrayView(at, cr - at));
            at = cr + 1;
        }
        if (!lf) {
            if (at < end)
                take(QByteArrayView(at, end - at));
            return;
        }
        take(QByteArrayView(at, (stop > at && stop[-1] == '\r' ? stop - 1 : stop) - at));
        at = lf + 1;
    }
}

} // namespace

Entries Parse(QByteArray bytes)
{
    const EntryText text = ParseText(std::move(bytes));
    Entries out;
    out.dates.reserve(text.count());
    out.lines.reserve(text.count());
    for (qsizetype i = 0; i < text.count(); ++i) {
        out.dates.append(EntryText::Text(text.date(i)));
        out.lines.append(EntryText::Text(text.line(i)));
    }
    return out;
}

EntryText ParseText(QByteArray bytes)
{
    const FileText::Mark mark = FileText::MarkOf(bytes);
    qsizetype from = mark.size;
    if (FileText::IsWide(mark)) {
        bytes = FileText::DecodeWide(mark, QByteArrayView(bytes).sliced(mark.size)).toUtf8();
        from = 0;
    }
    // Valid throughout, as nearly every file is, no line needs a look of its
    // own; otherwise each line that is not UTF-8 is read as Windows-1252.
    const bool allUtf8 = QByteArrayView(bytes).sliced(from).isValidUtf8();
    QStringDecoder windows = FileText::Windows1252();

    EntryText out;
    out.spans.reserve(bytes.size() / 40 + 1); // about 45 bytes an entry
    // Entries that do not stand in the file's bytes as they are are made as
    // text after them, each with the file line it came from.
    EntryText other;
    QList<qsizetype> otherRows;
    QList<EntryText::Original> fileLines;
    const char *const base = bytes.constData();
    forEachByteLine(QByteArrayView(bytes), from, [&](QByteArrayView line) {
        if (isBlank(line))
            return;
        const bool utf8 = allUtf8 || line.isValidUtf8();
        const qsizetype start = line.data() - base;
        if (utf8 && splitsInPlace(line)) {
            out.spans.append({start, qint32(DateWidth), qint32(line.size() - LineStart)});
            return;
        }
        const QString text = utf8 ? EntryText::Text(line) : QString(windows.decode(line));
        entryOf(text, [&](QStringView date, QStringView rest) {
            otherRows.append(out.spans.size());
            out.spans.append(other.add(date, rest));
            fileLines.append({0, start, line.size()});
        });
    });
    const qsizetype shift = bytes.size();
    bytes += other.text;
    out.originals.reserve(otherRows.size());
    for (qsizetype k = 0; k < otherRows.size(); ++k) {
        EntryText::Span &span = out.spans[otherRows.at(k)];
        span.start += shift;
        out.originals.append({span.start, fileLines.at(k).start, fileLines.at(k).size});
    }
    out.text = std::move(bytes);
    return out;
}

namespace {

// The entries of a file given in pieces, one after the other, by the rules
// of Parse: each whole line is read as it comes, and the bytes of a line not
// yet ended wait for the next piece. The first piece holds the byte-order
// mark, if any (any piece of four bytes or more does).
class EntryReader
{
public:
    using Take = std::function<void(QStringView date, QStringView line)>;

    explicit EntryReader(const Take &take)
        : m_take(take)
    {
    }

    void add(QByteArrayView piece)
    {
        if (!m_begun) {
            m_begun = true;
            m_mark = FileText::MarkOf(piece);
            if (FileText::IsWide(m_mark))
                m_wide = QStringDecoder(m_mark.encoding);
            piece = piece.sliced(m_mark.size);
        }
        if (FileText::IsWide(m_mark)) {
            m_wideBytes += piece.size();
            m_wideRest += m_wide.decode(piece);
            const qsizetype whole = afterLastLineEnd(QStringView(m_wideRest));
            forEachLine(QStringView(m_wideRest).first(whole), 0,
                        [this](QStringView line) { entryOf(line, m_take); });
            m_wideRest.remove(0, whole);
            return;
        }
        if (!m_rest.isEmpty()) {
            // The line begun in the pieces before ends in this one.
            const qsizetype end = afterFirstLineEnd(piece);
            if (end == 0) {
                m_rest += piece;
                return;
            }
            m_rest += piece.first(end);
            readLines(m_rest);
            m_rest.clear();
            piece = piece.sliced(end);
        }
        const qsizetype whole = afterLastLineEnd(piece);
        readLines(piece.first(whole));
        m_rest = piece.sliced(whole).toByteArray();
    }

    // The file's last line, if it has no line end.
    void finish()
    {
        if (FileText::IsWide(m_mark)) {
            // Bytes short of a whole character at the end read as one
            // replacement character, as when the file is decoded whole.
            const bool utf16 = m_mark.encoding == QStringConverter::Utf16LE
                || m_mark.encoding == QStringConverter::Utf16BE;
            if (m_wideBytes % (utf16 ? 2 : 4) != 0)
                m_wideRest += QChar::ReplacementCharacter;
            forEachLine(QStringView(m_wideRest), 0,
                        [this](QStringView line) { entryOf(line, m_take); });
        } else {
            readLines(m_rest);
        }
        m_rest.clear();
        m_wideRest.clear();
    }

private:
    static bool isLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

    // Where the text after the last line end starts; 0 when there is none.
    static qsizetype afterLastLineEnd(QByteArrayView bytes)
    {
        for (qsizetype i = bytes.size(); i > 0; --i)
            if (isLineEnd(char16_t(uchar(bytes[i - 1]))))
                return i;
        return 0;
    }
    static qsizetype afterLastLineEnd(QStringView text)
    {
        for (qsizetype i = text.size(); i > 0; --i)
            if (isLineEnd(text[i - 1].unicode()))
                return i;
        return 0;
    }
    static qsizetype afterFirstLineEnd(QByteArrayView bytes)
    {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (isLineEnd(char16_t(uchar(bytes[i]))))
                return i + 1;
        return 0;
    }

    // The entries of whole lines of bytes, each decided on its own: UTF-8
    // when valid, else Windows-1252; a stretch of valid lines, as nearly
    // every file is, needs no look at each line.
    void readLines(QByteArrayView bytes)
    {
        const bool allUtf8 = bytes.isValidUtf8();
        forEachByteLine(bytes, 0, [&](QByteArrayView line) {
            const bool utf8 = allUtf8 || line.isValidUtf8();
            // One UTF-16 unit a byte at most, in either encoding.
            if (m_text.size() < line.size())
                m_text.resize(line.size());
            QChar *const start = m_text.data();
            QChar *const end = utf8 ? m_utf8.appendToBuffer(start, line)
                                    : m_windows.appendToBuffer(start, line);
            entryOf(QStringView(start, end - start), m_take);
        });
    }

    const Take &m_take;
    bool m_begun = false;
    FileText::Mark m_mark;
    QStringDecoder m_wide;
    qint64 m_wideBytes = 0; // given to m_wide
    // A U+FEFF opening a line is a character of the line, as in ParseText.
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                    | QStringDecoder::Flag::ConvertInitialBom};
    QStringDecoder m_windows = FileText::Windows1252();
    QByteArray m_rest; // the bytes of a line not yet ended
    QString m_wideRest;
    QString m_text; // room for one line's text, used again for every line
};

} // namespace

void ForEachEntry(QByteArrayView bytes,
                  const std::function<void(QStringView date, QStringView line)> &entry)
{
    EntryReader reader(entry);
    reader.add(bytes);
    reader.finish();
}

ReadResult ReadEntries(const QString &path,
                       const std::function<void(QStringView date, QStringView line)> &entry)
{
    QFile file;
    qint64 size = 0;
    const FileAccess::ReadResult opened = FileAccess::OpenRegular(
        path, std::numeric_limits<qint64>::max(), file, size);
    ReadResult result;
    if (!opened.ok()) {
        result.failure =
            opened.failure == FileAccess::ReadFailure::Read ? Failure::Read : Failure::Open;
        result.error = opened.error;
        return result;
    }
    // The length at opening is read, a piece at a time: a file cut short
    // meanwhile ends the read with a failure (its memory mapped, the process
    // would die of it), one that grows is read to that length.
    EntryReader reader(entry);
    QByteArray piece(qMin(size, ReadPieceBytes), Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const qint64 want = qMin(size - done, ReadPieceBytes);
        qint64 got = 0;
        while (got < want) {
            const qint64 read = file.read(piece.data() + got, want - got);
            if (read < 0) {
                result.failure = Failure::Read;
                result.error = file.errorString();
                return result;
            }
            if (read == 0) {
                result.failure = Failure::Read;
                result.error = QStringLiteral("File truncated while it was read");
                return result;
            }
            got += read;
        }
        reader.add(QByteArrayView(piece.constData(), want));
        done += want;
    }
    reader.finish();
    return result;
}

FileBytes ReadBytes(const QString &path)
{
    FileAccess::ReadResult read = FileAccess::ReadRegular(path, MaxReadBytes);
    FileBytes result;
    result.failure = read.failure == FileAccess::ReadFailure::Read ? Failure::Read
        : read.ok()                                                ? Failure::None
                                                                   : Failure::Open;
    result.error = std::move(read.error);
    result.bytes = std::move(read.bytes);
    return result;
}

} // namespace LogFile
