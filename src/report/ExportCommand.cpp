#include "report/ExportCommand.h"

#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "report/EntryExport.h"
#include "report/Report.h"
#include "report/ReportFormat.h"
#include "platform/CommonDialog.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace ExportCommand {

namespace {

// One file type of the save dialog and what it writes.
struct FileType
{
    QString description; // with its pattern, as the dialog lists it
    QString extension;   // added to a name typed without one
    std::function<ExportedFile()> make;
};

// A type that writes text as UTF-8 and has nothing to tell afterwards.
FileType textType(const QString &description, const QString &extension,
                  std::function<QString()> text)
{
    return {description, extension,
            [text = std::move(text)] { return ExportedFile{text().toUtf8(), QString()}; }};
}

// Asks for the file to write: the chosen path, with the extension of the
// chosen type added when the name has none, and the index of that type; or
// nothing when the user cancelled.
std::optional<std::pair<QString, qsizetype>> askPath(const ExportUses &uses,
                                                     const QList<FileType> &types,
                                                     const QString &suggested)
{
    CommonDialog &dialog = uses.dialog;
    QStringList filter;
    for (const FileType &type : types)
        filter << type.description << QStringLiteral("*.") + type.extension;
    // The log's file dialogs keep their own default extension.
    const QString logExtension = dialog.DefaultExt;
    dialog.Filter = filter.join(QLatin1Char('|'));
    dialog.FilterIndex = 1;
    dialog.DefaultExt.clear();
    dialog.CancelError = true;
    dialog.FileName = suggested;
    std::optional<std::pair<QString, qsizetype>> chosen;
    while (dialog.ShowSave() != CommonDialog::cdlCancel) {
        const qsizetype type = qBound(1, dialog.FilterIndex, int(types.size())) - 1;
        QString path = dialog.FileName;
        if (QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + types.at(type).extension;
        if (!QFileInfo::exists(path)
            || uses.dialogs.MsgBox(
                   path + QStringLiteral(" already exists.\rDo you want to replace it?"),
                   MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation,
                   QStringLiteral("Confirm Replace"))
                == MsgBoxResult::Yes) {
            chosen = {path, type};
            break;
        }
        dialog.FileName = suggested;
    }
    dialog.DefaultExt = logExtension;
    return chosen;
}

void exportAs(const ExportUses &uses, const QList<FileType> &types, const QString &suggested)
{
    const auto chosen = askPath(uses, types, suggested);
    if (!chosen)
        return;
    const auto &[path, type] = *chosen;
    QString note;
    const LogFile::WriteResult written = LogFile::WriteBytes(path, [&] {
        ExportedFile file = types.at(type).make();
        note = file.note;
        return std::move(file.bytes);
    });
    if (!written.ok())
        uses.dialogs.MsgBox(QStringLiteral("The export could not be written to ") + path
                                 + QStringLiteral(": ") + written.error);
    else if (!note.isEmpty())
        uses.dialogs.MsgBox(note, MsgBoxStyle::Information);
}

// The further types of the export, each writing the entries of the range;
// `prefix` goes before each description.
void addMore(QList<FileType> &types, const ExportUses &uses, const DateRange &range,
             const QString &prefix)
{
    for (const ExportType &more : uses.more)
        types.append({prefix + more.description, more.extension,
                      [make = more.make, range] { return make(range); }});
}

// A name for the export beside the log, so the save dialog opens in the
// log's folder; a bare name for an untitled log.
QString besideLog(const ExportUses &uses, const QString &name)
{
    if (uses.document.IsUntitled())
        return name;
    return QFileInfo(uses.document.Name()).absoluteDir().filePath(name);
}

const QString Csv = QStringLiteral("csv");
const QString Json = QStringLiteral("json");

} // namespace

void ExportLog(const ExportUses &uses)
{
    const TimeLog &log = uses.log;
    QList<FileType> types = {
        textType(QStringLiteral("CSV Files (*.csv)"), Csv,
                 [&log] { return EntriesText(log, DateRange(), ExportFormat::Csv); }),
        textType(QStringLiteral("JSON Files (*.json)"), Json,
                 [&log] { return EntriesText(log, DateRange(), ExportFormat::Json); })};
    addMore(types, uses, DateRange(), QString());
    const QString name = uses.document.IsUntitled()
        ? QStringLiteral("log")
        : QFileInfo(uses.document.Name()).completeBaseName();
    exportAs(uses, types, besideLog(uses, name));
}

void ExportReport(const ExportUses &uses, const Report &report)
{
    const TimeLog &log = uses.log;
    const DateRange range = report.range;
    QList<FileType> types = {
        textType(QStringLiteral("Report as CSV (*.csv)"), Csv,
                 [&report] { return ReportFormat::Csv(report); }),
        textType(QStringLiteral("Report as JSON (*.json)"), Json,
                 [&report] { return ReportFormat::Json(report); }),
        textType(QStringLiteral("Entries of the period as CSV (*.csv)"), Csv,
                 [&log, range] { return EntriesText(log, range, ExportFormat::Csv); }),
        textType(QStringLiteral("Entries of the period as JSON (*.json)"), Json,
                 [&log, range] { return EntriesText(log, range, ExportFormat::Json); })};
    addMore(types, uses, range, QStringLiteral("Entries of the period as "));
    exportAs(uses, types, besideLog(uses, QStringLiteral("report")));
}

} // namespace ExportCommand
