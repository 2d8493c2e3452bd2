// Reading a typed entry: the date, start and stop boxes and the task, one
// field per line of the input.
#include "FuzzInput.h"
#include "entry/ManualEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList f = FuzzInput::Fields(data, size, 4);
    const QString &date = f[0], &start = f[1], &stop = f[2], &task = f[3];

    if (const std::optional<QDate> day = ManualEntry::ReadDate(date)) {
        // A date read is a real day, and the box's own form of it reads back.
        if (!day->isValid() || ManualEntry::ReadDate(ManualEntry::DateText(*day)) != day)
            std::abort();
    }
    for (const QString &time : {start, stop}) {
        const bool valid = ManualEntry::IsValidClockText(time);
        if (ManualEntry::IsClockDigits(time) && !valid)
            std::abort();
    }
    ManualEntry::FirstProblem(date, start, stop, task);
    if (ManualEntry::IsClockDigits(start) && ManualEntry::IsClockDigits(stop)) {
        const int span = ManualEntry::SpanMinutes(start, stop);
        if (span < -24 * 60 || span > 24 * 60)
            std::abort();
        ManualEntry::Line(start, stop, task);
    }
    return 0;
}
