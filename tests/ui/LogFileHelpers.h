#pragma once

#include "FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Small helpers for the tests of saving and opening logs.
namespace LogFileHelpers {

// What a file dialog was given when it was shown.
struct DialogSeen
{
    QString filter;
    QString fileName;
    QString initDir;
    QString defaultExt;
    bool cancelError = false;
};

// Answers the next file dialog of `kind` the way the real one does: the
// chosen path in FileName, the bare name in FileTitle, and the chosen
// folder as the current one.
inline void answerFile(FakeCommonDialog &dialog, FakeCommonDialog::Kind kind,
                       const QString &path, QList<DialogSeen> *seen = nullptr)
{
    dialog.answer(kind, [path, seen](CommonDialog &d) {
        if (seen)
            seen->append({d.Filter, d.FileName, d.InitDir, d.DefaultExt, d.CancelError});
        const QFileInfo chosen(path);
        d.FileName = chosen.absoluteFilePath();
        d.FileTitle = chosen.fileName();
        QDir::setCurrent(chosen.absolutePath());
        return 0;
    });
}

inline void answerCancel(FakeCommonDialog &dialog, FakeCommonDialog::Kind kind,
                         QList<DialogSeen> *seen = nullptr)
{
    dialog.answer(kind, [seen](CommonDialog &d) {
        if (seen)
            seen->append({d.Filter, d.FileName, d.InitDir, d.DefaultExt, d.CancelError});
        return int(CommonDialog::cdlCancel);
    });
}

// The file's bytes; a missing file gives a null array.
inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A log file of two entries, a comment and an interruption among them.
inline QByteArray weekLog()
{
    return QByteArrayLiteral("03-02-26 09:05 09:12    7 DESIGN    \r\n"
                             "03-02-26 00:00 00:00  -10 DESIGN    Interrupted\r\n"
                             "03-03-26 09:15 10:00   45 CODE      fixed the parser\r\n");
}

} // namespace LogFileHelpers
