/*
 * Turns the configuration file's bytes into a Configuration and back. Read fetches the bytes
 * through FileAccess with a size cap, and Parse decodes them with FileText and walks them with one
 * FieldReader: four whole lines, then the size, the boldness and the ten captions as fields,
 * stopping at the first failure. Format lays out the same sixteen lines as UTF-8 with CR LF
 * endings. Write sends them through QSaveFile, so the old file is replaced only once the new one
 * is complete.
 */
#include "config/ConfigFile.h"

#include "common/Public.h"
#include "config/FieldReader.h"
#include "common/FileAccess.h"
#include "common/FileText.h"

#include <QSaveFile>

namespace ConfigFile {

Configuration Defaults()
{
    Configuration c;
    c.FontName = QStringLiteral("Courier New");
    c.FontSize = 10;
    c.FontBold = false;
    c.Captions = {QStringLiteral("&Design"), QStringLiteral("&Code"), QStringLiteral("Co&mpile"),
                  QStringLiteral("&Test"), QStringLiteral("&PSQ")};
    return c;
}

bool FontAccepted(const QString &name, double pointSize)
{
    return !name.trimmed().isEmpty() && pointSize > 0 && pointSize <= MaxFontSize;
}

std::optional<bool> TrueFalseValue(const QString &field)
{
    // Words are tried before numbers: "true" and "#False#" match in any case, "-1" reads true, "0"
    // false, and "yes" gives no value, which Parse treats as Corrupt.
    const QString word = field.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return false;
    if (Public::IsNumeric(word))
        return Public::NumberValue(word) != 0;
    return std::nullopt;
}

ReadResult Parse(const QByteArray &bytes)
{
    // A default ReadResult is Corrupt, so every early return below reports Corrupt while keeping
    // the values and the caption count read so far.
    ReadResult out;
    FieldReader reader(FileText::Decode(bytes));
    Configuration &c = out.values;

    const auto name = reader.wholeLine();
    const auto project = reader.wholeLine();
    const auto date = reader.wholeLine();
    const auto fontName = reader.wholeLine();
    // Only the fourth result needs a check: wholeLine gives no value only once the text has run
    // out, and the position never moves back, so an earlier missing line leaves this one missing
    // too.
    if (!fontName)
        return out;
    // Each text goes back into one line of the file at the next save.
    c.TitleName = Public::OneLine(*name);
    c.TitleProject = Public::OneLine(*project);
    c.TitleDate = Public::OneLine(*date);
    c.FontName = Public::OneLine(*fontName);

    const auto size = reader.field();
    // The whole field must be a number: "10pt" is refused, though NumberValue alone would read 10.
    if (!size || !Public::IsNumeric(*size))
        return out;
    c.FontSize = Public::NumberValue(*size);
    const auto boldField = reader.field();
    const auto bold = boldField ? TrueFalseValue(*boldField) : std::nullopt;
    if (!bold)
        return out;
    c.FontBold = *bold;
    // A size of 0, a negative size, a size above 1000 or a blank name makes the file Corrupt, even
    // after a valid boldness.
    if (!FontAccepted(c.FontName, c.FontSize))
        return out;

    for (QString &caption : c.Captions) {
        const auto field = reader.field();
        if (!field)
            return out;
        caption = Public::OneLine(*field); // a quoted field may run over a line end
        // Counts only whole captions, so a failure on the fourth leaves 3, and LoadConfig sets
        // tooltips for those three.
        ++out.captionsRead;
    }
    out.status = ReadStatus::Loaded;
    return out;
}

ReadResult Read(const QString &path)
{
    const FileAccess::ReadResult file = FileAccess::ReadRegular(path, MaxFileBytes);
    if (file.failure == FileAccess::ReadFailure::Open) {
        ReadResult out;
        out.status = ReadStatus::CannotOpen;
        return out;
    }
    // Any failure other than opening reads as a default result, which is Corrupt.
    if (!file.ok())
        return ReadResult{};
    return Parse(file.bytes);
}

QByteArray Format(const Configuration &config)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    for (const QString &line : {config.TitleName, config.TitleProject, config.TitleDate,
                                config.FontName, Public::NumberText(config.FontSize),
                                config.FontBold ? QStringLiteral("True") : QStringLiteral("False")})
        text += line + lineEnd;
    for (const QString &caption : config.Captions)
        text += caption + lineEnd;
    // QString::toUtf8 adds no byte-order mark, so Parse reads the file back as UTF-8 because its
    // bytes are valid UTF-8.
    return text.toUtf8();
}

WriteResult Write(const QString &path, const Configuration &config)
{
    const FileAccess::SaveTarget target = FileAccess::SaveTargetOf(path);
    // A path that resolves to no writable target is reported like a file that would not open.
    if (!target.ok())
        return {WriteStatus::OpenFailed, target.error};
    QSaveFile file(target.path);
    // A file the user may write in a folder they may not is written in
    // place, the one case that is not atomic.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return {WriteStatus::OpenFailed, file.errorString()};
    const QByteArray bytes = Format(config);
    // commit() alone can miss a write the disk cut short, so the buffered
    // bytes are flushed and checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        // Dropping the temporary file leaves the old file untouched.
        file.cancelWriting();
        return {WriteStatus::WriteFailed, error};
    }
    if (!file.commit())
        return {WriteStatus::WriteFailed, file.errorString()};
    // The default WriteResult is Saved with no error text.
    return {};
}

} // namespace ConfigFile
