// The log file reader: any bytes as a log file.
#include "FuzzInput.h"
#include "files/LogFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const LogFile::Entries entries = LogFile::Parse(FuzzInput::Bytes(data, size));
    // Every entry has its date: the two lists of the log stay in step.
    if (entries.dates.size() != entries.lines.size())
        std::abort();
    // The entries kept as the log keeps them save as the lists do.
    if (LogFile::Format(LogFile::ParseText(FuzzInput::Bytes(data, size)))
        != LogFile::Format(entries.dates, entries.lines))
        std::abort();
    return 0;
}
