#pragma once

#include "places/Places.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The settings kept in the configuration file beside the program.
struct Configuration
{
    static constexpr int TaskCount = 10;

    QString TitleName;    // the three texts of the printed page title
    QString TitleProject;
    QString TitleDate;
    QString FontName;     // the log list's font
    double FontSize = 10; // points
    bool FontBold = false;
    std::array<QString, TaskCount> Captions; // task buttons; "" means no button

    bool operator==(const Configuration &) const = default;
};

// The configuration file: sixteen lines ended by CR LF, in this order: the
// page title's name, project and date, the font name, the font size, True or
// False for bold, then the ten task captions. The first four are read as
// whole lines, the rest as delimited fields.
namespace ConfigFile {

inline const QString FileName = Places::ConfigFileName;

// The largest configuration file read, in bytes: its sixteen short lines
// take far less.
inline constexpr qint64 MaxFileBytes = 64 * 1024;

// Points: the largest font size the log list accepts.
inline constexpr double MaxFontSize = 1000;

// The installation defaults: no page title, "Courier New" 10 not bold, and
// the five tasks "&Design" "&Code" "Co&mpile" "&Test" "&PSQ".
Configuration Defaults();

// Whether the log list takes this font: a name, and a size above 0 up to
// MaxFontSize.
bool FontAccepted(const QString &name, double pointSize);

enum class ReadStatus { Loaded, CannotOpen, Corrupt };

struct ReadResult
{
    ReadStatus status = ReadStatus::Corrupt;
    Configuration values;  // complete only when Loaded
    int captionsRead = 0;  // captions read before the text failed
};

// Reads the file's bytes, decoded as FileText says: UTF-8, UTF-16 or UTF-32
// by a byte-order mark, else UTF-8, or Windows-1252 when not valid UTF-8.
// A line break or other control character inside a text (a quoted caption
// may run over a line end) becomes a space. The text runs out early, a size
// that is no number, a boldness that is neither true nor false, or a font
// the list refuses make it Corrupt.
ReadResult Parse(const QByteArray &bytes);
// A path that is not a regular file (links followed), or a file larger than
// MaxFileBytes, CannotOpen, like a missing one.
ReadResult Read(const QString &path);

// The file's bytes, UTF-8.
QByteArray Format(const Configuration &config);

enum class WriteStatus { Saved, OpenFailed, WriteFailed };

struct WriteResult
{
    WriteStatus status = WriteStatus::Saved;
    QString error; // the system's description of a failure
};

// Writes to a temporary file that replaces the old one only when complete:
// a failure leaves the old file as it was. A symbolic link is written
// through to the file it names; a device or a pipe is refused (OpenFailed),
// never replaced. A file in a folder where no temporary can be made is
// written in place.
WriteResult Write(const QString &path, const Configuration &config);

// "True", "False" (any case, also "#TRUE#" and "#FALSE#"), or a number that
// is true unless 0.
std::optional<bool> TrueFalseValue(const QString &field);

} // namespace ConfigFile
