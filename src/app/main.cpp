#include "app/Program.h"
#include "report/ReportCommand.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

namespace {

// A report or an export: printed on the terminal, with no window and no
// display.
int runWithoutWindow(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    QCommandLineParser parser;
    ReportCommand::AddOptions(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        err << "brindlewax: " << parser.errorText() << Qt::endl;
        return ReportCommand::BadOption;
    }
    return ReportCommand::Run(parser, out, err, SystemClock().today(),
                              QLocale().firstDayOfWeek())
        .value_or(ReportCommand::BadOption);
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (ReportCommand::IsRequested(arguments))
        return runWithoutWindow(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindlewax"));
    QApplication::setApplicationVersion(QStringLiteral(BRINDLEWAX_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brindlewax.png")));

    // The whole argument text names a log to read at start.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));

    Program program(MakeQtPlatform(), QApplication::applicationDirPath());
    program.start(commandLine);
    return QApplication::exec();
}
