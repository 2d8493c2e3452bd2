#pragma once

#include "platform/StateFiles.h"

// The state folder's records on the local disk. It needs QtCore alone, so
// the logic that keeps the records can be built and measured without the
// windows.
class QtStateFiles final : public StateFiles
{
public:
    QString WriteWhole(const QString &path, const Writer &write) override;
    QString Append(const QString &path, QByteArrayView bytes) override;
    QString Sync(const QString &path) override;
    QString Remove(const QString &path) override;
    QString Rename(const QString &from, const QString &to) override;
};
