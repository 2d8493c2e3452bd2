#pragma once

#include <QString>
#include <QStringList>

// Message box styles (buttons + icon) and the buttons they give back.
namespace MsgBoxStyle {
inline constexpr int OKOnly = 0;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
} // namespace MsgBoxStyle

namespace MsgBoxResult {
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MsgBoxResult

// The modal message box and input box. An empty title shows the program's
// title; a prompt may break lines with CR or CR LF.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Shows the prompt with the style's buttons and icon; gives the button
    // pressed (MsgBoxResult).
    virtual int MsgBox(const QString &prompt, int style = MsgBoxStyle::OKOnly,
                       const QString &title = QString()) = 0;

    // Asks for a line of text. Cancel and an empty answer both give "". A
    // `maxLength` above 0 is the most characters the field takes.
    virtual QString InputBox(const QString &prompt, const QString &title = QString(),
                             const QString &defaultText = QString(), int maxLength = 0) = 0;

    // Asks a question whose answers are the buttons, captioned in order;
    // gives the index of the button pressed. Enter presses the one at
    // `defaultIndex`; with -1 no key but Esc answers until the user picks a
    // button (Tab reaches them). Esc and closing the box give `escapeIndex`,
    // which should be the answer that loses nothing.
    virtual int Ask(const QString &prompt, const QString &title, const QStringList &buttons,
                    int defaultIndex, int escapeIndex) = 0;
};
