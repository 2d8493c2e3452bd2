#include "app/CommandLine.h"
#include "app/Identity.h"
#include "app/Program.h"
#include "report/ReportCommand.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTextStream>

int main(int argc, char *argv[])
{
    Identity::Set();

    // The command line is read before the window system is reached, so
    // --help, --version, a report and an export print and end without a
    // display. Each capability with options of its own adds them here.
    CommandLine commandLine;
    ReportCommand::AddOptions(commandLine.parser());
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> status =
                commandLine.parse(CommandLine::ArgumentsOf(argc, argv), out, err))
            return *status;
        if (const std::optional<int> status =
                ReportCommand::Run(commandLine.parser(), out, err, SystemClock().today(),
                                   QLocale().firstDayOfWeek()))
            return *status;
    }

    // The window system is given the program's name alone: every argument
    // was read above, and a log named like one of its own options ("--",
    // then "-style") must not change how the program runs.
    int windowSystemArgc = 1;
    QApplication app(windowSystemArgc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brindlewax.png")));

    Program program(MakeQtPlatform(), QApplication::applicationDirPath());
    program.start(commandLine.logPath());
    return QApplication::exec();
}
