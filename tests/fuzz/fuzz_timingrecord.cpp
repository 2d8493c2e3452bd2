// The timing record reader: any bytes as the record of a running timing
// left in the state folder, and the question and entry made of it.
#include "FuzzInput.h"
#include "log/EntryLine.h"
#include "recovery/TimingRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QDateTime now(QDate(2100, 1, 1), QTime(0, 0));
    const std::optional<TimingRecord> record =
        TimingRecords::Parse(FuzzInput::Bytes(data, size), now);
    if (!record)
        return 0;
    TimingRecords::Question(*record, now);
    if (TimingRecords::Choices(*record, now).size() != TimingRecords::Offered(*record, now).size())
        std::abort();
    // Every way of logging it that is offered makes a line of the log's
    // columns: a space after the stop time and after the minutes.
    for (const TimingRecords::Choice choice : TimingRecords::Offered(*record, now)) {
        if (choice == TimingRecords::Discard)
            continue;
        const std::optional<TimingRecords::Entry> entry = TimingRecords::EntryUntil(
            *record, choice == TimingRecords::LogToSeen ? record->seen : now);
        if (!entry || entry->line.size() < 17 || entry->line.at(11) != QLatin1Char(' ')
            || entry->line.at(16) != QLatin1Char(' ') || EntryLine::Minutes(entry->line) > 9999)
            std::abort();
    }
    // What is written reads back the same.
    if (TimingRecords::Parse(TimingRecords::Format(*record), now) != record)
        std::abort();
    return 0;
}
