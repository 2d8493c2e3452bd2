// Saves a small log or the default configuration at a path, the way the
// program saves them, and exits with 0 once saved (1 with the reason on
// standard error when not). tst_fileaccess runs it as another user.
#include "config/ConfigFile.h"
#include "files/LogFile.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[2]);
    QString error;
    if (std::strcmp(argv[1], "log") == 0) {
        const LogFile::WriteResult written = LogFile::Write(
            path, {QStringLiteral("03-02-26")}, {QStringLiteral("09:05 09:12    7 DESIGN    ")});
        if (!written.ok())
            error = written.error.isEmpty() ? QStringLiteral("not saved") : written.error;
    } else if (std::strcmp(argv[1], "configuration") == 0) {
        const ConfigFile::WriteResult written = ConfigFile::Write(path, ConfigFile::Defaults());
        if (written.status != ConfigFile::WriteStatus::Saved)
            error = written.error.isEmpty() ? QStringLiteral("not saved") : written.error;
    } else {
        return 2;
    }
    if (error.isEmpty())
        return 0;
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
}
