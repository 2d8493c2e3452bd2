#include "report/ReportCommand.h"

#include "files/LogFile.h"
#include "report/EntryExport.h"
#include "report/Grouping.h"
#include "report/Period.h"
#include "report/Report.h"
#include "report/ReportDate.h"
#include "report/ReportFormat.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace ReportCommand {

namespace {

const QString Report_ = QStringLiteral("report");
const QString Period_ = QStringLiteral("period");
const QString By_ = QStringLiteral("by");
const QString Format_ = QStringLiteral("format");
const QString Export_ = QStringLiteral("export");

int complain(QTextStream &err, const QString &message, int status)
{
    err << "brindlewax: " << message << Qt::endl;
    return status;
}

// The longest line a log holds: the program opens no larger log file.
constexpr qint64 LongestLine = LogFile::MaxReadBytes;

// Whether the file at `path` holds a line of more bytes than a log holds.
// Such a line would be decoded whole before any entry could be looked at,
// and could take more memory than there is; so it is looked for first, in
// the bytes, in a file large enough to hold one. Any other file is not read
// here, nor one that fails to read: the reading proper reports that.
bool holdsTooLongLine(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).size() <= LongestLine || !file.open(QIODevice::ReadOnly))
        return false;
    // A line within one piece is shorter than the piece; only the runs of
    // bytes across pieces are counted.
    QByteArray piece(4 << 20, Qt::Uninitialized);
    qint64 run = 0;
    for (qint64 n = 0; (n = file.read(piece.data(), piece.size())) > 0;) {
        const QByteArrayView bytes(piece.constData(), n);
        const qsizetype lf = bytes.indexOf('\n'), cr = bytes.indexOf('\r');
        if (lf < 0 && cr < 0) {
            run += n;
        } else {
            if (run + (lf < 0 ? cr : cr < 0 ? lf : qMin(lf, cr)) > LongestLine)
                return true;
            run = n - 1 - qMax(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
        }
        if (run > LongestLine)
            return true;
    }
    return false;
}

// What a report or an export passed over or could not count, said on
// standard error; the output itself is whole.
void warn(QTextStream &err, qint64 undated, bool tooLarge)
{
    if (undated == 1)
        complain(err, QStringLiteral("1 line was skipped: its date cannot be read"), Done);
    else if (undated > 1)
        complain(err,
                 QStringLiteral("%1 lines were skipped: their dates cannot be read").arg(undated),
                 Done);
    if (tooLarge)
        complain(err, ReportFormat::TooLargeText, Done);
}

// The name each log goes by in a report or an export: its file's name, or
// the path as given where another log given is a file of the same name in
// another folder (a team's work.tlg each), so that the two stay apart.
QStringList logNames(const QStringList &paths)
{
    QStringList names;
    names.reserve(paths.size());
    QHash<QString, QString> pathOf;
    QSet<QString> shared;
    for (const QString &path : paths) {
        const QString name = QFileInfo(path).fileName();
        names << name;
        if (const auto found = pathOf.constFind(name); found == pathOf.cend())
            pathOf.insert(name, path);
        else if (*found != path)
            shared.insert(name);
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).isEmpty() || shared.contains(names.at(i)))
            names[i] = paths.at(i);
    return names;
}

// "csv or json", with the formats added from above: "csv, json or ics".
QString exportFormats(const QList<MoreExport> &more)
{
    QStringList names{QStringLiteral("csv"), QStringLiteral("json")};
    for (const MoreExport &format : more)
        names << format.format;
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

void AddOptions(QCommandLineParser &parser, const QList<MoreExport> &more)
{
    parser.addOption({Report_,
                      QStringLiteral("Print a report of the log LOG and exit; name several "
                                     "logs to report on them together.")});
    parser.addOption(
        {Period_,
         QStringLiteral("The days of the report or export: today, yesterday, week, last-week, "
                        "month, last-month, all (the default), or FROM..TO (dates such as "
                        "2026-03-02 or 03-02-26)."),
         QStringLiteral("period")});
    parser.addOption({By_,
                      QStringLiteral("Group the report by day (the default), week, log (the "
                                     "log's file name), task, or day or week, log and task "
                                     "joined in that order: day,task, week,task, log,task, "
                                     "day,log, day,log,task..."),
                      QStringLiteral("grouping")});
    parser.addOption({Format_,
                      QStringLiteral("Print the report as text (the default), csv or json."),
                      QStringLiteral("format")});
    parser.addOption({Export_,
                      QStringLiteral("Print the entries of the log LOG as %1 and exit. In "
                                     "csv and json, several logs are printed one after another, "
                                     "each entry with a first field more: log, its log's name.")
                          .arg(exportFormats(more)),
                      QStringLiteral("format")});
}

std::optional<DateRange> PeriodOf(const QCommandLineParser &parser, QTextStream &err,
                                  const QDate &today, Qt::DayOfWeek firstDay)
{
    if (!parser.isSet(Period_))
        return DateRange();
    const QString name = parser.value(Period_);
    const auto parsed = Period::Parse(name, today, firstDay);
    if (!parsed) {
        complain(err,
                 QStringLiteral("unknown period \"%1\": use today, yesterday, week, "
                                "last-week, month, last-month, all, or FROM..TO "
                                "with dates such as 2026-03-02")
                     .arg(name),
                 BadOption);
        return std::nullopt;
    }
    if (parsed->isReversed()) {
        complain(err,
                 QStringLiteral("the period \"%1\" ends before it begins: give its "
                                "first day first")
                     .arg(name),
                 BadOption);
        return std::nullopt;
    }
    return *parsed;
}

bool ReadLog(const QString &path, const Entry &entry, QTextStream &err)
{
    if (holdsTooLongLine(path)) {
        complain(err,
                 QStringLiteral("cannot read %1: a line is longer than a log can hold (1 GiB)")
                     .arg(path),
                 Unreadable);
        return false;
    }
    const LogFile::ReadResult result = LogFile::ReadEntries(path, entry);
    if (!result.ok()) {
        complain(err, QStringLiteral("cannot read %1: %2").arg(path, result.error), Unreadable);
        return false;
    }
    return true;
}

bool IsRequested(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--"))
            return false;
        for (const QString &name : {Report_, Period_, By_, Format_, Export_}) {
            const QString option = QStringLiteral("--") + name;
            if (a == option || a.startsWith(option + QLatin1Char('=')))
                return true;
        }
    }
    return false;
}

std::optional<int> Run(const QCommandLineParser &parser, QTextStream &out, QTextStream &err,
                       const QDate &today, Qt::DayOfWeek firstDay, const QList<MoreExport> &more)
{
    const bool report = parser.isSet(Report_);
    const bool exporting = parser.isSet(Export_);
    if (!report && !exporting) {
        for (const QString &name : {Period_, By_, Format_})
            if (parser.isSet(name))
                return complain(err, QStringLiteral("--%1 goes with --report").arg(name),
                                BadOption);
        return std::nullopt;
    }
    if (report && exporting)
        return complain(err, QStringLiteral("give --report or --export, not both"), BadOption);
    if (exporting && (parser.isSet(By_) || parser.isSet(Format_)))
        return complain(err,
                        QStringLiteral("--by and --format go with --report; "
                                       "--export takes its format itself (--export csv)"),
                        BadOption);

    const std::optional<DateRange> period = PeriodOf(parser, err, today, firstDay);
    if (!period)
        return BadOption;
    const DateRange range = *period;

    Grouping grouping = Grouping::Day;
    if (parser.isSet(By_)) {
        const auto parsed = Groupings::Parse(parser.value(By_));
        if (!parsed)
            return complain(err,
                            QStringLiteral("unknown grouping \"%1\": use day, week, log or "
                                           "task, or day or week, log and task joined in that "
                                           "order, such as day,task, log,task or week,log,task")
                                .arg(parser.value(By_)),
                            BadOption);
        grouping = *parsed;
    }

    const QString format = report ? (parser.isSet(Format_) ? parser.value(Format_)
                                                           : QStringLiteral("text"))
                                  : parser.value(Export_);
    const auto exportFormat = ExportFormats::Parse(format);
    const auto added = std::find_if(more.cbegin(), more.cend(), [&](const MoreExport &m) {
        return exporting && m.format == format;
    });
    if (!exportFormat && added == more.cend() && !(report && format == QLatin1String("text")))
        return complain(err,
                        QStringLiteral("unknown format \"%1\": use %2")
                            .arg(format, report ? QStringLiteral("text, csv or json")
                                                : exportFormats(more)),
                        BadOption);

    const QStringList logs = parser.positionalArguments();
    if (logs.isEmpty())
        return complain(err, QStringLiteral("name the log file to read"), BadOption);
    const QStringList names = logNames(logs);
    if (added != more.cend())
        return added->run(logs, names, range, out, err);

    // The logs are read one after another. One that cannot be read is named
    // and left out, and the others are still reported; the status says that
    // the output is not whole.
    qsizetype unreadable = 0;
    const auto read = [&](const QString &path, const Entry &entry) {
        if (!ReadLog(path, entry, err))
            ++unreadable;
    };

    if (report) {
        ReportBuilder builder(grouping, range, firstDay);
        const Entry add = [&builder](QStringView d, QStringView l) { builder.add(d, l); };
        for (qsizetype i = 0; i < logs.size(); ++i) {
            builder.setLog(names.at(i));
            read(logs.at(i), add);
        }
        if (unreadable == logs.size())
            return Unreadable;
        const Report result = builder.take();
        if (!exportFormat)
            out << ReportFormat::Text(result, QLocale::c());
        else if (*exportFormat == ExportFormat::Csv)
            out << ReportFormat::Csv(result);
        else
            out << ReportFormat::Json(result);
        // The text report says itself that a sum was too large.
        warn(err, result.undated, result.tooLarge && exportFormat);
    } else {
        // Nothing is written before a log has opened; each entry goes out
        // as it is made. The entries of several logs carry their log's name.
        EntryExport writer(*exportFormat, logs.size() > 1);
        const EntryExport::Sink write = [&out](QStringView piece) { out << piece; };
        bool begun = false;
        qint64 undated = 0;
        const Entry put = [&](QStringView d, QStringView l) {
            if (!begun) {
                out << writer.begin();
                begun = true;
            }
            const qint64 day = ReportDate::Day(d);
            if (range.contains(day))
                writer.write(d, l, write);
            else if (day == ReportDate::NoDay)
                ++undated;
        };
        for (qsizetype i = 0; i < logs.size(); ++i) {
            writer.setLog(names.at(i));
            read(logs.at(i), put);
        }
        if (unreadable == logs.size())
            return Unreadable;
        if (!begun)
            out << writer.begin();
        out << writer.end();
        warn(err, undated, false);
    }
    // Said after the output, so that it is the last line a terminal shows.
    out.flush();
    const bool written = out.status() == QTextStream::Ok;
    if (unreadable > 0)
        complain(err,
                 QStringLiteral("the %1 is incomplete: %2 of %3 logs could not be read")
                     .arg(report ? QStringLiteral("report") : QStringLiteral("export"))
                     .arg(unreadable)
                     .arg(logs.size()),
                 Unreadable);
    if (!written)
        return complain(err, QStringLiteral("cannot write the output"), Unreadable);
    return unreadable > 0 ? Unreadable : Done;
}

} // namespace ReportCommand
