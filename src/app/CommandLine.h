#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// The program's command line, in the GNU form: options first ("-h",
// "--help"), "--" ends them, and every other argument names the log to open
// at start. "-session <id>", with which a desktop session manager starts
// the program again, is passed over. Qt's standard options of a window
// program ("-style Fusion", "-platform xcb", "-reverse", ...) are set aside,
// before "--" only, for the application object. It is read before any
// window system is reached, so the options that print and end the program
// need no display.
class CommandLine
{
public:
    CommandLine();

    // Exit statuses.
    static constexpr int Done = 0;     // printed what was asked
    static constexpr int Misused = 2;  // the command line is wrong

    // A capability with options of its own adds them to the parser before
    // parse() and reads them from it after; the arguments that are no option
    // are the log.
    QCommandLineParser &parser() { return m_parser; }

    // Reads the arguments (the program's own name first). Prints the help
    // or the version to `out`, or what is wrong to `err`, and then gives the
    // status the program ends with; gives nothing when the program goes on.
    std::optional<int> parse(const QStringList &arguments, QTextStream &out, QTextStream &err);

    // The log to open at start: every argument that is not an option, joined
    // by spaces as the words of one name; empty when there is none.
    QString logPath() const;

    // Qt's standard options found before "--", each with its value, in the
    // order given: what the application object is made with after the
    // program's name.
    const QStringList &windowSystemArguments() const { return m_windowSystem; }

    // The help text, headed by the usage line for the program called `name`.
    QString helpText(const QString &name) const;

    // The arguments as the system passed them.
    static QStringList ArgumentsOf(int argc, char *argv[]);

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QStringList m_windowSystem;
};
