#pragma once

#include <QString>

// The one common dialog of the main window, shared by every file, font,
// print and help command. A command sets the properties its dialog needs,
// calls one Show operation and reads the results back from the properties.
// A Show operation gives 0, or cdlCancel when the user cancelled.
class CommonDialog
{
public:
    static constexpr int cdlCancel = 32755;
    static constexpr int cdlHelp = 32751; // the help viewer could not show the help asked for

    virtual ~CommonDialog() = default;

    // "Description|pattern|Description|pattern..."
    QString Filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    // The file type of Filter chosen, counted from 1: set before a file
    // dialog to choose it at first, read afterwards for the user's choice.
    int FilterIndex = 1;
    QString FileName;   // name shown at open; afterwards the chosen path
    QString FileTitle;  // after a save: the chosen name without its folder
    QString InitDir;    // folder the file dialogs open in
    QString DefaultExt = QStringLiteral("TXT");
    QString DialogTitle;
    bool CancelError = false;
    int Flags = 0;

    QString FontName;
    double FontSize = 0; // points
    bool FontBold = false;

    QString HelpFile;
    int HelpCommand = 0; // 1: the topic HelpContext, 11: the topics window
    int HelpContext = 0;

    virtual int ShowOpen() = 0;
    virtual int ShowSave() = 0;
    virtual int ShowFont() = 0;
    virtual int ShowPrinter() = 0;
    virtual int ShowHelp() = 0;
};
