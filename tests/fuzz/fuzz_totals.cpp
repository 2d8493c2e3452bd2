// The line readers of the totals: any lines as the entry lines of a log.
#include "FuzzInput.h"
#include "log/EntryLine.h"
#include "log/Totals.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines =
        QString::fromUtf8(FuzzInput::Bytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        EntryLine::Minutes(line);
        if (EntryLine::Label(line).size() != 9)
            std::abort();
    }
    TotalTimesText(lines);
    return 0;
}
