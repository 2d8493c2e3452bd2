#include "app/Program.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

int main(int argc, char *argv[])
{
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
