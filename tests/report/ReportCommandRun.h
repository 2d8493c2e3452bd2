#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <initializer_list>

// brindlewax --report and --export as a user runs them from a terminal:
// the real program, with no display, started in a folder of the test's own.
struct CommandResult
{
    int status = -1; // -1 when the program crashed or never ended
    QString out;
    QString err;
};

// Runs the program in `folder`; its output goes to the file `outputFile`
// there when one is named.
inline CommandResult runCommand(const QString &folder, const QStringList &arguments,
                                const QString &locale = QStringLiteral("C.UTF-8"),
                                const QString &outputFile = QString())
{
    // Without a display: a program that tried to open a window would fail.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(QDir(folder).filePath(outputFile));
    process.start(QStringLiteral(BRINDLEWAX_PROGRAM), arguments);
    CommandResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The lines of an output, each with its end.
inline QString lines(std::initializer_list<const char *> list, const char *end = "\n")
{
    QString out;
    for (const char *line : list)
        out += QString::fromUtf8(line) + QLatin1String(end);
    return out;
}
