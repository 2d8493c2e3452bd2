// The timing record reader: any bytes as the record of a running timing
// left in the state folder, and the question and entry made of it.
#include "FuzzInput.h"
#include "recovery/TimingRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<TimingRecord> record = TimingRecords::Parse(FuzzInput::Bytes(data, size));
    if (!record)
        return 0;
    TimingRecords::Question(*record);
    TimingRecords::Choices(*record);
    TimingRecords::EntryUntil(*record, record->seen);
    // What is written reads back the same.
    if (TimingRecords::Parse(TimingRecords::Format(*record)) != record)
        std::abort();
    return 0;
}
