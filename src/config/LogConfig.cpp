// The configuration file as the main window reads, applies and writes it.
#include "app/LogWindow.h"

#include "app/Program.h"
#include "common/Public.h"
#include "config/ConfigFile.h"
#include "print/PrintCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

// Tooltip for a task button. The caption goes through Public::StripAmpersands before it is set
// between the fixed words.
QString taskToolTip(const QString &caption)
{
    return QStringLiteral("Click to start timing ") + Public::StripAmpersands(caption)
        + QStringLiteral(" task");
}

} // namespace

// The path comes from the program's places; SaveConfig uses the same places to decide whether to
// create the folder.
QString LogWindow::ConfigPath() const
{
    return m_program.places().configFile;
}

// Reads the file at ConfigPath and applies it. A file that cannot be opened or reads as corrupt is
// replaced: the defaults are applied and then saved at once, so the next start finds a whole file.
void LogWindow::LoadConfig()
{
    const QString path = ConfigPath();
    // Tooltips are set first for the captions the read counts in captionsRead, before the corrupt
    // case is handled.
    const ConfigFile::ReadResult read = ConfigFile::Read(path);
    const Configuration &c = read.values;

    if (read.status == ConfigFile::ReadStatus::CannotOpen) {
        m_program.dialogs().MsgBox(QStringLiteral("Can't open configuration file: ") + path
                                       + QStringLiteral("\rUsing default configuration settings."),
                                   MsgBoxStyle::OKOnly, QStringLiteral("Brindlewax Error"));
        SetDefaults();
        SaveConfig();
        return;
    }

    // Tooltips of the captions read before a failure stay: the defaults
    // leave tooltips alone.
    for (int i = 0; i < read.captionsRead; ++i)
        btnPhase[size_t(i)]->setToolTip(taskToolTip(c.Captions[size_t(i)]));

    if (read.status == ConfigFile::ReadStatus::Corrupt) {
        m_program.dialogs().MsgBox(
            QStringLiteral("Error reading Configuration file - possibly corrupt data."),
            MsgBoxStyle::OKOnly);
        SetDefaults();
        SaveConfig();
        return;
    }

    // Only a complete read reaches here; the title, the font and the captions are taken as a set.
    m_program.print().PageTitle = {c.TitleName, c.TitleProject, c.TitleDate};
    SetLogFont(c.FontName, c.FontSize, c.FontBold);
    for (int i = 0; i < TaskCount; ++i) {
        QPushButton *button = btnPhase[size_t(i)];
        button->setText(c.Captions[size_t(i)]);
        // An empty caption means no button; a named one keeps its visibility.
        if (c.Captions[size_t(i)].isEmpty())
            button->hide();
    }
}

// Builds a Configuration from the live state (page title, the log list's font, the button texts)
// and writes it. Returns true only when the status is Saved; each failure shows a message and
// returns false.
bool LogWindow::SaveConfig()
{
    Configuration c;
    c.TitleName = m_program.print().PageTitle.Name;
    c.TitleProject = m_program.print().PageTitle.Project;
    c.TitleDate = m_program.print().PageTitle.Date;
    const QFont font = List1Font();
    c.FontName = font.family();
    c.FontSize = font.pointSizeF();
    c.FontBold = font.bold();
    for (int i = 0; i < TaskCount; ++i)
        c.Captions[size_t(i)] = btnPhase[size_t(i)]->text();

    const QString path = ConfigPath();
    // The user's configuration folder is made on the first save.
    if (!m_program.places().besideProgram)
        QDir().mkpath(QFileInfo(path).absolutePath());
    // Write returns the failure kind, and for an open failure the error text is put in front of
    // the path in the message.
    const ConfigFile::WriteResult written = ConfigFile::Write(path, c);
    switch (written.status) {
    case ConfigFile::WriteStatus::Saved:
        return true;
    case ConfigFile::WriteStatus::OpenFailed:
        m_program.dialogs().MsgBox(written.error + QStringLiteral(" opening ") + path
                                   + QStringLiteral(" in SaveConfig "));
        return false;
    case ConfigFile::WriteStatus::WriteFailed:
        // The old file is still whole; the program goes on so no unsaved
        // log is lost.
        m_program.dialogs().MsgBox(QStringLiteral("Error writing Configuration file."));
        return false;
    }
    // Reached only if the status holds a value outside the three cases above.
    return false;
}

// Unlike LoadConfig, this sets each button's visibility both ways: shown when its default caption
// is not empty, hidden when it is. Tooltips are not touched.
void LogWindow::SetDefaults()
{
    const Configuration c = ConfigFile::Defaults();
    m_program.print().PageTitle = {c.TitleName, c.TitleProject, c.TitleDate};
    SetLogFont(c.FontName, c.FontSize, c.FontBold);
    for (int i = 0; i < TaskCount; ++i) {
        btnPhase[size_t(i)]->setText(c.Captions[size_t(i)]);
        btnPhase[size_t(i)]->setVisible(!c.Captions[size_t(i)].isEmpty());
    }
}
