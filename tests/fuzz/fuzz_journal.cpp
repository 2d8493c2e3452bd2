// The recovery journal reader: any bytes as a journal left in the state
// folder.
#include "FuzzInput.h"
#include "recovery/Journal.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<Journal::Log> log = Journal::Read(FuzzInput::Bytes(data, size));
    if (!log)
        return 0;
    // The log it leads to has a date for every line, and writes back as a
    // snapshot that reads the same.
    if (log->dates.size() != log->lines.size() || log->changes < 0)
        std::abort();
    const QByteArray again = Journal::Snapshot(
        log->naming, log->changes, log->lines.size(), [&](qsizetype i) { return log->dates.at(i); },
        [&](qsizetype i) { return log->lines.at(i); });
    const std::optional<Journal::Log> back = Journal::Read(again);
    if (!back || back->lines != log->lines || back->dates != log->dates
        || back->changes != log->changes || !(back->naming == log->naming))
        std::abort();
    return 0;
}
