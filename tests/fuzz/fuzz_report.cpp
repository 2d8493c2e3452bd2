// The report's readers: a period as the command line names it (the first
// line of the input), then entry dates as a log holds them (one a line).
#include "FuzzInput.h"
#include "report/Period.h"
#include "report/ReportDate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList f = FuzzInput::Fields(data, size, 2);
    const QDate today(2026, 3, 4);
    if (const std::optional<DateRange> range = Period::Parse(f[0], today, Qt::Monday))
        Period::Text(*range);
    const QStringList dates = f[1].split(QLatin1Char('\n'));
    for (const QString &date : dates) {
        const qint64 day = ReportDate::Day(date);
        // A date that reads names a real day, written back in ISO form.
        if (day != ReportDate::NoDay && ReportDate::IsoText(day).size() != 10)
            std::abort();
    }
    return 0;
}
