// The Options menu commands.
#include "app/LogWindow.h"

#include "app/Program.h"
#include "config/ConfigFile.h"
#include "config/Settings.h"

#include <QFontInfo>

void LogWindow::mnuFont_Click()
{
    CommonDialog &dialog = m_program.CMDialog1();
    dialog.CancelError = true;
    dialog.Flags = 259; // screen and printer fonts, with effects
    // The dialog starts from the font the list shows, whose family may stand
    // in for a requested one this system does not have. The size stays the
    // one asked for: the size shown is rounded to whole pixels.
    const QFont font = List1Font();
    const QFontInfo shown(font);
    dialog.FontName = shown.family();
    dialog.FontSize = font.pointSizeF() > 0 ? font.pointSizeF() : shown.pointSizeF();
    dialog.FontBold = shown.bold();
    // A cancel, or a font the list would refuse, changes nothing.
    if (dialog.ShowFont() != 0 || !ConfigFile::FontAccepted(dialog.FontName, dialog.FontSize))
        return;
    // The family shown is kept under the name it was asked for, so the
    // configuration file keeps that name.
    const QString name = dialog.FontName == shown.family() ? font.family() : dialog.FontName;
    SetLogFont(name, dialog.FontSize, dialog.FontBold);
    SaveConfig();
}

void LogWindow::mnuSettings_Click()
{
    m_program.settings().ShowModal();
    SaveConfig();
}

void LogWindow::mnuRestore_Click()
{
    const int answer = m_program.dialogs().MsgBox(
        QStringLiteral("Please confirm that you want to replace your current settings with the "
                       "installation defaults"),
        MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Confirm"));
    if (answer != MsgBoxResult::Yes)
        return;
    SetDefaults();
    SaveConfig();
}
