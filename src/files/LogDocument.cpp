/*
 * Holds the log's name, path, stamp and base, and builds the window title from them. Whether the
 * log is modified is read from the undo history, and the history's signal is passed on. Every
 * naming clears a saving title, then emits renamed and titleChanged in that order.
 */
#include "files/LogDocument.h"

#include "common/Public.h"

#include <QFileInfo>

LogDocument::LogDocument(LogHistory &history, QObject *parent)
    : QObject(parent)
    , m_history(history)
    , m_name(Public::UntitledName)
{
    // Listeners learn of modification from the document and need not know the history.
    connect(&history, &LogHistory::modifiedChanged, this, &LogDocument::modifiedChanged);
}

bool LogDocument::IsUntitled() const
{
    return m_name == Public::UntitledName;
}

QString LogDocument::Title() const
{
    // While a save runs, this title hides the name; NameLog and EndSaving end it.
    if (!m_saving.isEmpty())
        return QStringLiteral("Saving ") + m_saving + QStringLiteral(" ... ");
    return Public::TitlePrefix + m_name;
}

bool LogDocument::IsModified() const
{
    return m_history.isModified();
}

void LogDocument::RestoreNaming(const Naming &naming)
{
    // The base is set before NameLog emits, so listeners see it matching the name.
    m_base = naming.base;
    NameLog(naming.name, naming.file, naming.stamp);
}

void LogDocument::NameLog(const QString &name, const QString &file, const FileStamp &stamp)
{
    m_name = name;
    m_path = file;
    m_stamp = stamp;
    m_saving.clear();
    Q_EMIT renamed(m_name);
    announceTitle();
}

void LogDocument::SetLogName(const QString &name)
{
    // The empty stamp records nothing about the file's bytes.
    NameLog(name, name == Public::UntitledName ? QString() : QFileInfo(name).absoluteFilePath(),
            {});
}

void LogDocument::ShowSaving(const QString &name)
{
    m_saving = name;
    announceTitle();
}

void LogDocument::EndSaving()
{
    m_saving.clear();
    announceTitle();
}

void LogDocument::Saved(const QString &name, const QString &file, const FileStamp &stamp)
{
    // The history is marked saved before renamed and saved are emitted, so their listeners already
    // see the log unmodified.
    m_history.markSaved();
    NameLog(name, file, stamp);
    Q_EMIT saved();
}

void LogDocument::StartNew()
{
    m_history.startNew();
}

void LogDocument::StartUnsaved()
{
    m_history.startNew();
    // No point of the new history counts as saved, so undo never makes it unmodified.
    m_history.setSavedIndex(-1);
}

bool LogDocument::RestoreSavedPoint(const LogHistory::SavedPoint &point)
{
    return m_history.restoreSavedPoint(point);
}

void LogDocument::announceTitle()
{
    Q_EMIT titleChanged(Title());
}
