#pragma once

#include "platform/Dialogs.h"

#include <cstdio>

// Message and input boxes for a benchmark, where nobody is there to answer:
// each one is printed, counted and answered at once, as a person pressing
// the box's last button would (OK, No or Cancel; an input box is cancelled;
// a question with buttons of its own gets the answer Esc would give).
// A bench that meets one says so, and its figures are not to be trusted.
class AnsweringDialogs final : public Dialogs
{
public:
    int MsgBox(const QString &prompt, int style, const QString &title) override
    {
        ++shown;
        std::fprintf(stderr, "message box \"%s\": %s\n", qPrintable(title), qPrintable(prompt));
        switch (style & 7) {
        case MsgBoxStyle::YesNoCancel:
            return MsgBoxResult::Cancel;
        case MsgBoxStyle::YesNo:
            return MsgBoxResult::No;
        default:
            return MsgBoxResult::OK;
        }
    }

    QString InputBox(const QString &prompt, const QString &title, const QString &, int) override
    {
        ++shown;
        std::fprintf(stderr, "input box \"%s\": %s\n", qPrintable(title), qPrintable(prompt));
        return QString();
    }

    int Ask(const QString &prompt, const QString &title, const QStringList &, int,
            int escapeIndex) override
    {
        ++shown;
        std::fprintf(stderr, "question \"%s\": %s\n", qPrintable(title), qPrintable(prompt));
        return escapeIndex;
    }

    int shown = 0;
};
