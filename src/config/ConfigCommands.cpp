#include "config/ConfigCommands.h"

#include "common/Public.h"
#include "config/Settings.h"
#include "places/ProgramPlaces.h"
#include "platform/CommonDialog.h"
#include "platform/Dialogs.h"
#include "print/PrintCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>

namespace {

QString taskToolTip(const QString &caption)
{
    return QStringLiteral("Click to start timing ") + Public::StripAmpersands(caption)
        + QStringLiteral(" task");
}

QStringList captionsOf(const Configuration &c)
{
    return QStringList(c.Captions.begin(), c.Captions.end());
}

} // namespace

ConfigCommands::ConfigCommands(ProgramPlaces &places, Dialogs &dialogs, CommonDialog &dialog,
                               Preferences &preferences, IdleSource &idleSource,
                               PrintCommands &print, TimingCommands &timing,
                               const QWidget &mainWindow)
    : m_places(places)
    , m_dialogs(dialogs)
    , m_dialog(dialog)
    , m_preferences(preferences)
    , m_idleSource(idleSource)
    , m_print(print)
    , m_timing(timing)
    , m_mainWindow(mainWindow)
    // The buttons' design caption, until the file is read.
    , m_captions(TaskCount, QStringLiteral("&Phase"))
{
}

ConfigCommands::~ConfigCommands() = default;

Settings &ConfigCommands::settings()
{
    if (!m_settings) {
        m_settings = std::make_unique<Settings>(*this, m_print, m_timing, m_preferences,
                                                m_idleSource, m_mainWindow);
        connect(m_settings.get(), &Settings::preferencesApplied, this,
                &ConfigCommands::preferencesApplied);
    }
    return *m_settings;
}

void ConfigCommands::SetTaskCaptions(const QStringList &captions)
{
    m_captions = captions;
    Q_EMIT taskCaptionsChanged(m_captions, true);
}

QFont ConfigCommands::LogFont() const
{
    QFont font(m_fontName);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(m_fontSize);
    font.setBold(m_fontBold);
    return font;
}

void ConfigCommands::SetLogFont(const QString &name, double pointSize, bool bold)
{
    m_fontName = name;
    m_fontSize = pointSize;
    m_fontBold = bold;
    Q_EMIT logFontChanged(name, pointSize, bold);
}

QString ConfigCommands::ConfigPath() const
{
    return m_places.choice().configFile;
}

void ConfigCommands::LoadConfig()
{
    const QString path = ConfigPath();
    const ConfigFile::ReadResult read = ConfigFile::Read(path);
    const Configuration &c = read.values;

    if (read.status == ConfigFile::ReadStatus::CannotOpen) {
        m_dialogs.MsgBox(QStringLiteral("Can't open configuration file: ") + path
                             + QStringLiteral("\rUsing default configuration settings."),
                         MsgBoxStyle::OKOnly, QStringLiteral("Brindlewax Error"));
        SetDefaults();
        SaveConfig();
        return;
    }

    // Tooltips of the captions read before a failure stay: the defaults
    // leave tooltips alone.
    for (int i = 0; i < read.captionsRead; ++i)
        Q_EMIT taskToolTipChanged(i, taskToolTip(c.Captions[size_t(i)]));

    if (read.status == ConfigFile::ReadStatus::Corrupt) {
        m_dialogs.MsgBox(
            QStringLiteral("Error reading Configuration file - possibly corrupt data."),
            MsgBoxStyle::OKOnly);
        SetDefaults();
        SaveConfig();
        return;
    }

    m_print.PageTitle = {c.TitleName, c.TitleProject, c.TitleDate};
    SetLogFont(c.FontName, c.FontSize, c.FontBold);
    // An empty caption means no button; a named one keeps its visibility.
    m_captions = captionsOf(c);
    Q_EMIT taskCaptionsChanged(m_captions, false);
}

bool ConfigCommands::SaveConfig()
{
    Configuration c;
    c.TitleName = m_print.PageTitle.Name;
    c.TitleProject = m_print.PageTitle.Project;
    c.TitleDate = m_print.PageTitle.Date;
    // As the font reads back once made, the way the list holds it.
    const QFont font = LogFont();
    c.FontName = font.family();
    c.FontSize = font.pointSizeF();
    c.FontBold = font.bold();
    for (int i = 0; i < TaskCount; ++i)
        c.Captions[size_t(i)] = m_captions.value(i);

    const QString path = ConfigPath();
    // The user's configuration folder is made on the first save.
    if (!m_places.choice().besideProgram)
        QDir().mkpath(QFileInfo(path).absolutePath());
    const ConfigFile::WriteResult written = ConfigFile::Write(path, c);
    switch (written.status) {
    case ConfigFile::WriteStatus::Saved:
        return true;
    case ConfigFile::WriteStatus::OpenFailed:
        m_dialogs.MsgBox(written.error + QStringLiteral(" opening ") + path
                         + QStringLiteral(" in SaveConfig "));
        return false;
    case ConfigFile::WriteStatus::WriteFailed:
        // The old file is still whole; the program goes on so no unsaved
        // log is lost.
        m_dialogs.MsgBox(QStringLiteral("Error writing Configuration file."));
        return false;
    }
    return false;
}

void ConfigCommands::SetDefaults()
{
    const Configuration c = ConfigFile::Defaults();
    m_print.PageTitle = {c.TitleName, c.TitleProject, c.TitleDate};
    SetLogFont(c.FontName, c.FontSize, c.FontBold);
    SetTaskCaptions(captionsOf(c));
}

void ConfigCommands::mnuFont_Click()
{
    m_dialog.CancelError = true;
    m_dialog.Flags = 259; // screen and printer fonts, with effects
    // The dialog starts from the font the list shows, whose family may stand
    // in for a requested one this system does not have. The size stays the
    // one asked for: the size shown is rounded to whole pixels.
    const QFont font = LogFont();
    const QFontInfo shown(font);
    m_dialog.FontName = shown.family();
    m_dialog.FontSize = font.pointSizeF() > 0 ? font.pointSizeF() : shown.pointSizeF();
    m_dialog.FontBold = shown.bold();
    // A cancel, or a font the list would refuse, changes nothing.
    if (m_dialog.ShowFont() != 0 || !ConfigFile::FontAccepted(m_dialog.FontName, m_dialog.FontSize))
        return;
    // The family shown is kept under the name it was asked for, so the
    // configuration file keeps that name.
    const QString name = m_dialog.FontName == shown.family() ? font.family() : m_dialog.FontName;
    SetLogFont(name, m_dialog.FontSize, m_dialog.FontBold);
    SaveConfig();
}

void ConfigCommands::mnuSettings_Click()
{
    settings().ShowModal();
    SaveConfig();
}

void ConfigCommands::mnuRestore_Click()
{
    const int answer = m_dialogs.MsgBox(
        QStringLiteral("Please confirm that you want to replace your current settings with the "
                       "installation defaults"),
        MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Confirm"));
    if (answer != MsgBoxResult::Yes)
        return;
    SetDefaults();
    SaveConfig();
}
