// The log file reader: any bytes as a log file.
#include "FuzzInput.h"
#include "common/FileText.h"
#include "files/LogFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const LogFile::Entries entries = LogFile::Parse(FuzzInput::Bytes(data, size));
    // Every entry has its date: the two lists of the log stay in step.
    if (entries.dates.size() != entries.lines.size())
        std::abort();
    // The report reads the same entries as the log. Half a pair of
    // surrogates (a character cut by the ninth place) is left out: the log
    // keeps UTF-8, where it becomes a replacement character.
    QStringList dates, lines;
    bool whole = true;
    LogFile::ForEachEntry(QByteArrayView(data, qsizetype(size)), [&](QStringView d, QStringView l) {
        whole = whole && d.isValidUtf16() && l.isValidUtf16();
        dates.append(d.toString());
        lines.append(l.toString());
    });
    if (dates.size() != entries.dates.size()
        || (whole && (dates != entries.dates || lines != entries.lines)))
        std::abort();
    // The entries kept as the log keeps them save the same in pieces as
    // whole.
    const EntryText text = LogFile::ParseText(FuzzInput::Bytes(data, size));
    const QByteArray saved = LogFile::Format(text);
    QByteArray joined;
    for (const QByteArrayView piece : LogFile::FormatInPieces(text).pieces)
        joined += piece;
    if (joined != saved)
        std::abort();
    // The saved file reads back as the same entries and saves again to the
    // very same bytes; unless it opens with what reads as a byte-order mark
    // (a first entry opening with U+FEFF), which reading drops first.
    if (FileText::MarkOf(saved).size == 0) {
        const LogFile::Entries again = LogFile::Parse(saved);
        if (again.dates != entries.dates || again.lines != entries.lines)
            std::abort();
        if (LogFile::Format(LogFile::ParseText(saved)) != saved)
            std::abort();
    }
    return 0;
}
