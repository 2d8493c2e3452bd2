#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLatin1StringView>
#include <QTextStream>

#include <algorithm>
#include <iterator>

CommandLine::CommandLine()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."))
    , m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Show the version and exit."))
{
    m_parser.setApplicationDescription(QStringLiteral(
        "A small desktop time logger: name up to ten tasks and click one to time it;\n"
        "each timing adds a line to the time log."));
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    m_parser.addPositionalArgument(
        QStringLiteral("LOG"),
        QStringLiteral("The time log to open at start, or to report on. A name that "
                       "begins with \"-\" follows \"--\"."),
        QStringLiteral("[--] [LOG]"));
}

namespace {

// Qt's standard options of a window program: those followed by a value,
// those written with their value after "=", and those that stand alone.
const QLatin1StringView QtValued[] = {
    QLatin1StringView("-style"),         QLatin1StringView("-stylesheet"),
    QLatin1StringView("-platform"),      QLatin1StringView("-platformpluginpath"),
    QLatin1StringView("-platformtheme"), QLatin1StringView("-plugin"),
    QLatin1StringView("-qwindowgeometry"), QLatin1StringView("-qwindowicon"),
    QLatin1StringView("-qwindowtitle"),  QLatin1StringView("-display"),
    QLatin1StringView("-geometry")};
const QLatin1StringView QtJoined[] = {QLatin1StringView("-style="),
                                      QLatin1StringView("-stylesheet="),
                                      QLatin1StringView("-qmljsdebugger=")};
const QLatin1StringView QtAlone[] = {QLatin1StringView("-reverse"),
                                     QLatin1StringView("-widgetcount")};

// The arguments parted into the program's own and Qt's.
struct Parted
{
    QStringList program;
    QStringList windowSystem;
    QString valueMissing; // a Qt option given no value
};

template <size_t N>
bool isOneOf(const QLatin1StringView (&names)[N], const QString &argument)
{
    return std::find(std::begin(names), std::end(names), argument) != std::end(names);
}

template <size_t N>
bool startsWithOneOf(const QLatin1StringView (&names)[N], const QString &argument)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&argument](QLatin1StringView name) { return argument.startsWith(name); });
}

// A desktop session manager starts the program again at login with
// "-session <id>" after the other arguments. The program restores nothing
// from a session (a log left unsaved is offered at start in any case), so
// the option and its id are passed over. After "--" every argument, one
// like Qt's options or "-session" too, is a word of the log's name.
Parted parted(const QStringList &arguments)
{
    Parted out;
    out.program.reserve(arguments.size());
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (i == 0) {
            out.program.append(argument);
        } else if (argument == QLatin1String("--")) {
            out.program += arguments.mid(i);
            break;
        } else if (argument == QLatin1String("-session") && i + 1 < arguments.size()) {
            ++i;
        } else if (isOneOf(QtAlone, argument) || startsWithOneOf(QtJoined, argument)) {
            out.windowSystem.append(argument);
        } else if (isOneOf(QtValued, argument)) {
            // A value is never taken from past "--": what follows it names the log.
            if (i + 1 == arguments.size() || arguments.at(i + 1) == QLatin1String("--")) {
                out.valueMissing = argument;
                break;
            }
            out.windowSystem << argument << arguments.at(++i);
        } else {
            out.program.append(argument);
        }
    }
    return out;
}

} // namespace

std::optional<int> CommandLine::parse(const QStringList &arguments, QTextStream &out,
                                      QTextStream &err)
{
    const QString name = arguments.isEmpty() ? QStringLiteral("brindlewax")
                                             : QFileInfo(arguments.constFirst()).fileName();
    const Parted split = parted(arguments);
    m_windowSystem = split.windowSystem;
    const bool parsed = split.valueMissing.isEmpty() && m_parser.parse(split.program);
    if (!parsed) {
        err << name << ": "
            << (split.valueMissing.isEmpty()
                    ? m_parser.errorText()
                    : QStringLiteral("Missing value after '%1'.").arg(split.valueMissing))
            << '\n'
            << "Try '" << name << " --help' for more information.\n";
        err.flush();
        return Misused;
    }
    if (m_parser.isSet(m_help)) {
        out << helpText(name);
        out.flush();
        return Done;
    }
    if (m_parser.isSet(m_version)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << '\n';
        out.flush();
        return Done;
    }
    return std::nullopt;
}

QString CommandLine::logPath() const
{
    return m_parser.positionalArguments().join(QLatin1Char(' '));
}

QString CommandLine::helpText(const QString &name) const
{
    // The parser names the program only once an application object exists,
    // which this help must not wait for; the usage line is made here.
    QString text = m_parser.helpText();
    text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
    return QStringLiteral("Usage: ") + name + QStringLiteral(" [OPTION]... [--] [LOG]\n") + text;
}

QStringList CommandLine::ArgumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
