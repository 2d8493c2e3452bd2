#include "app/CommandLine.h"
#include "app/Identity.h"
#include "app/Program.h"
#include "calendar/CalendarCommand.h"
#include "calendar/PublishCommand.h"
#include "desktop/RemoteCommand.h"
#include "desktop/WindowSystem.h"
#include "platform/SessionBus.h"
#include "report/ReportCommand.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QLocale>
#include <QTextStream>
#include <QTimeZone>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char *argv[])
{
    Identity::Set();

    // The command line is read before the window system is reached, so
    // --help, --version, a report and an export print and end without a
    // display. Each capability with options of its own adds them here.
    CommandLine commandLine;
    const SystemClock clock;
    const QList<ReportCommand::MoreExport> moreExports{
        CalendarCommand::IcsFormat(QTimeZone::systemTimeZone(), clock.now())};
    ReportCommand::AddOptions(commandLine.parser(), moreExports);
    PublishCommand::AddOptions(commandLine.parser());
    RemoteCommand::AddOptions(commandLine.parser());
    std::optional<QString> startTask; // --start with no copy running
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> status =
                commandLine.parse(CommandLine::ArgumentsOf(argc, argv), out, err))
            return *status;
        // The publish refuses the options of the others; before the report,
        // whose --period it shares.
        if (const std::optional<int> status =
                PublishCommand::RunHere(commandLine.parser(), out, err))
            return *status;
        // Before the report, whose --format the status shares.
        if (const std::optional<RemoteCommand::Outcome> outcome =
                RemoteCommand::Run(commandLine.parser(), SessionBus::Connection)) {
            out << outcome->output;
            err << outcome->complaint;
            // With no copy running, --start starts the program here.
            // The command ends here without the library teardown at exit:
            // the bus library's thread, still reading a late message, would
            // meet the types it needs already gone and add its complaints to
            // the command's output.
            if (!outcome->startHere) {
                out.flush();
                err.flush();
                std::fflush(nullptr);
                std::_Exit(outcome->status);
            }
            startTask = outcome->startHere;
        } else if (const std::optional<int> status =
                ReportCommand::Run(commandLine.parser(), out, err, clock.today(),
                                   QLocale().firstDayOfWeek(), moreExports))
            return *status;
    }

    // The window system is given the program's name and Qt's own options
    // found above, nothing else: a log named like one of them ("--", then
    // "-style") must not change how the program runs. The application
    // keeps the arguments it is made with, so they live as long as it.
    QList<QByteArray> windowSystemArguments{QByteArray(argv[0])};
    for (const QString &argument : commandLine.windowSystemArguments())
        windowSystemArguments << argument.toLocal8Bit();
    std::vector<char *> windowSystemArgv;
    for (QByteArray &argument : windowSystemArguments)
        windowSystemArgv.push_back(argument.data());
    windowSystemArgv.push_back(nullptr);
    int windowSystemArgc = int(windowSystemArguments.size());
    // XWayland where the desktop offers it, else Wayland without its
    // graphics stack (see WindowSystem).
    WindowSystem::Prepare(commandLine.windowSystemArguments());
    QApplication app(windowSystemArgc, windowSystemArgv.data());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brindlewax.png")));

    Program program(MakeQtPlatform(), QApplication::applicationDirPath());
    if (startTask)
        program.StartTaskOnceShown(*startTask);
    program.start(commandLine.logPath());
    return QApplication::exec();
}
