#include "print/Printout.h"

#include "common/Public.h"

namespace Printout {

int CentredColumn(const QString &text)
{
    const double column = CentreColumn - double(text.size()) / 2;
    return int(qMax<qint64>(1, Public::RoundHalfEven(column)));
}

QList<PrinterStep> Steps(const PrintoutSource &source)
{
    using Kind = PrinterStep::Kind;
    QList<PrinterStep> steps;
    const auto text = [&steps](int column, const QString &t) {
        steps.append({Kind::Text, column, t, 0});
    };
    const auto endLine = [&steps] { steps.append({Kind::EndLine, 0, QString(), 0}); };

    steps.append({Kind::Font, 0, FontName, FontSize});
    if (source.printLogName) {
        text(CentredColumn(source.logTitle), source.logTitle);
        endLine();
    }
    text(EntryColumn, source.name);
    text(CentredColumn(source.project), source.project);
    text(DateColumn, source.date);
    endLine();
    endLine();

    // The date shows on the first entry of each run of equal dates; the
    // entries below it keep its width in blanks, so the lines stay in columns
    // (an entry without a date gets the blanks as well).
    const QString noDate(8, QLatin1Char(' '));
    QString previous;
    const qsizetype count = qMin(source.dates.size(), source.lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString &date = source.dates.at(i);
        text(EntryColumn, (date == previous ? noDate : date) + QLatin1Char(' ')
                              + source.lines.at(i));
        endLine();
        previous = date;
    }

    if (source.printTotals) {
        endLine();
        text(EntryColumn, source.totals);
        endLine();
    }
    steps.append({Kind::EndDoc, 0, QString(), 0});
    return steps;
}

QList<PrinterStep> TextSteps(const QStringList &lines)
{
    using Kind = PrinterStep::Kind;
    QList<PrinterStep> steps;
    steps.append({Kind::Font, 0, FontName, FontSize});
    for (const QString &line : lines) {
        steps.append({Kind::Text, EntryColumn, line, 0});
        steps.append({Kind::EndLine, 0, QString(), 0});
    }
    steps.append({Kind::EndDoc, 0, QString(), 0});
    return steps;
}

} // namespace Printout
