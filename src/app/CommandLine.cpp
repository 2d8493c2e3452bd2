#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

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

// A desktop session manager starts the program again at login with
// "-session <id>" after the other arguments. The program restores nothing
// from a session (a log left unsaved is offered at start in any case), so
// the option and its id are passed over; after "--" they are words of the
// log's name like any other.
QStringList withoutSessionId(const QStringList &arguments)
{
    QStringList kept;
    kept.reserve(arguments.size());
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (i > 0 && argument == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        if (i > 0 && argument == QLatin1String("-session") && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        kept.append(argument);
    }
    return kept;
}

} // namespace

std::optional<int> CommandLine::parse(const QStringList &arguments, QTextStream &out,
                                      QTextStream &err)
{
    const QString name = arguments.isEmpty() ? QStringLiteral("brindlewax")
                                             : QFileInfo(arguments.constFirst()).fileName();
    if (!m_parser.parse(withoutSessionId(arguments))) {
        err << name << ": " << m_parser.errorText() << '\n'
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
