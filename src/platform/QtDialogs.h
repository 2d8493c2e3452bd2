#pragma once

#include "platform/Dialogs.h"

// Message and input boxes as Qt's standard dialogs, parented to the active
// window so they stay above it.
class QtDialogs final : public Dialogs
{
public:
    int MsgBox(const QString &prompt, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                     int maxLength) override;
    int Ask(const QString &prompt, const QString &title, const QStringList &buttons,
            int defaultIndex, int escapeIndex) override;

    // CR LF and a lone CR become line breaks.
    static QString DisplayText(const QString &prompt);
};
