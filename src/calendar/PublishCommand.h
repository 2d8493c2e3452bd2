#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

class Keyring;
class Preferences;
class QCommandLineParser;
class QIODevice;
class QTextStream;

// Publishing a log to a calendar from the command line, without a window:
//
//   brindlewax --publish URL --user NAME [--password-stdin] [--period P] LOG
//
// sends the log's dated entries (those of the period) to the CalDAV calendar
// collection at URL and prints what was done ("Published 3 entries: 3 new,
// 0 changed, 0 removed"). What was published is kept in the user's settings
// per log and calendar, so the next publish sends only what changed. The
// password is the first line of standard input with --password-stdin, and
// otherwise the one the keyring keeps for NAME at URL; it goes to the
// server alone, never into a file, a message or an argument.
namespace PublishCommand {

inline constexpr int Published = 0;
inline constexpr int Failed = 1;    // the log could not be read or the publish failed
inline constexpr int BadOption = 2; // a wrong or missing option or argument

// The keyring's key of the password of NAME at a calendar: its service and
// its account, "NAME at URL" with the collection's address.
inline const QString KeyringService = QStringLiteral("Brindlewax calendar");
QString KeyringAccount(const QString &user, const QString &calendar);

// What a publish reaches beyond the log and the network.
struct Services
{
    Keyring &keyring;
    Preferences &preferences; // where the state of each publish is kept
    QIODevice &input;         // standard input, for --password-stdin
    QDate today;              // places the --period
    Qt::DayOfWeek firstDay = Qt::Monday;
    QTimeZone zone;           // the zone of the log's clock times
    QDateTime stamp;          // now, when the events are made
};

// Adds --publish, --user and --password-stdin to the parser; --period is
// the report's.
void AddOptions(QCommandLineParser &parser);

// Publishes as the parsed options ask, in an event loop of its own (an
// application object is made when there is none), writing the result to
// `out` and any complaint to `err`, and gives the exit status. Nothing when
// the options ask for no publish.
std::optional<int> Run(const QCommandLineParser &parser, QTextStream &out, QTextStream &err,
                       const Services &services);

// The same with this computer's keyring, settings, standard input and clock.
std::optional<int> RunHere(const QCommandLineParser &parser, QTextStream &out, QTextStream &err);

} // namespace PublishCommand
