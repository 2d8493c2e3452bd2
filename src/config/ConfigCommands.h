#pragma once

#include "config/ConfigFile.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CommonDialog;
class Dialogs;
class IdleSource;
class Preferences;
class PrintCommands;
class ProgramPlaces;
class QWidget;
class Settings;
class TimingCommands;

// The configuration: the task names, the log font and the page title, kept
// in the configuration file and read once at start-up (falling back to the
// defaults, which are then written); and the Options commands that change
// them: Font, Settings and Restore Defaults. The file is written whenever a
// setting changes. The main window shows the task names and the font as
// they are announced here.
class ConfigCommands : public QObject
{
    Q_OBJECT

public:
    static constexpr int TaskCount = Configuration::TaskCount;

    // The page title belongs to printing, the always-on-top preference to
    // timing; the Settings dialog edits them there. It is placed over
    // `mainWindow`.
    ConfigCommands(ProgramPlaces &places, Dialogs &dialogs, CommonDialog &dialog,
                   Preferences &preferences, IdleSource &idleSource, PrintCommands &print,
                   TimingCommands &timing, const QWidget &mainWindow);
    ~ConfigCommands() override;

    // The task buttons' captions, "" where there is no button.
    const QStringList &TaskCaptions() const { return m_captions; }
    // New captions (Settings, Restore Defaults): a named button shows, an
    // unnamed one goes.
    void SetTaskCaptions(const QStringList &captions);
    // The log font: the list takes it, the header its resolved name, size
    // and boldness.
    QFont LogFont() const;
    void SetLogFont(const QString &name, double pointSize, bool bold);

    QString ConfigPath() const;
    void LoadConfig();
    // Reports its own failures and gives false when the file was not
    // written.
    bool SaveConfig();
    // Applies the installation defaults; the file is not written.
    void SetDefaults();

    void mnuFont_Click();
    // Shows the Settings dialog; once it has closed, in any way, the file
    // is written.
    void mnuSettings_Click();
    void mnuRestore_Click();

    // The Settings dialog, made on first use.
    Settings &settings();

Q_SIGNALS:
    // The task buttons take `captions`; a button without a caption goes,
    // and a named one shows when `showNamed` (otherwise it keeps its
    // visibility).
    void taskCaptionsChanged(const QStringList &captions, bool showNamed);
    void taskToolTipChanged(int index, const QString &toolTip);
    void logFontChanged(const QString &name, double pointSize, bool bold);
    // The user applied preferences of other capabilities (time away, the
    // tray icon).
    void preferencesApplied();

private:
    ProgramPlaces &m_places;
    Dialogs &m_dialogs;
    CommonDialog &m_dialog;
    Preferences &m_preferences;
    IdleSource &m_idleSource;
    PrintCommands &m_print;
    TimingCommands &m_timing;
    const QWidget &m_mainWindow;
    QStringList m_captions;
    // The log font as asked for; the start-up font until the file is read.
    QString m_fontName = QStringLiteral("Courier New");
    double m_fontSize = 10; // points
    bool m_fontBold = true;
    std::unique_ptr<Settings> m_settings;
};
