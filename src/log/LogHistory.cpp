/*
 * Wraps a QUndoStack and tracks which stack index matches the file, along with a count of saves,
 * so isModified only compares the index with the saved index. update compares this with the last
 * announced state and emits modifiedChanged only when it changes. It runs on every index change
 * and whenever the saved index moves.
 */
#include "log/LogHistory.h"

#include <QAction>
#include <QUndoStack>

LogHistory::LogHistory(QObject *parent)
    : QObject(parent)
    , m_stack(new QUndoStack(this))
{
    connect(m_stack, &QUndoStack::indexChanged, this, &LogHistory::update);
}

LogHistory::~LogHistory() = default;

void LogHistory::push(QUndoCommand *change)
{
    // The steps after this one go, and the saved point with them if it was
    // among them.
    if (m_saved > m_stack->index())
        m_saved = -1;
    m_stack->push(change);
    update();
}

void LogHistory::undo()
{
    m_stack->undo();
}

void LogHistory::redo()
{
    m_stack->redo();
}

void LogHistory::startNew()
{
    m_stack->clear();
    // After clear the index is 0, which becomes the saved point.
    m_saved = 0;
    update();
}

void LogHistory::markSaved()
{
    ++m_saves;
    setSavedIndex(m_stack->index());
}

bool LogHistory::restoreSavedPoint(const SavedPoint &point)
{
    // A point taken before a later save is refused, since m_saves only grows.
    if (point.saves != m_saves)
        return false;
    setSavedIndex(point.index);
    return true;
}

int LogHistory::index() const
{
    return m_stack->index();
}

void LogHistory::setSavedIndex(int index)
{
    m_saved = index;
    update();
}

QAction *LogHistory::makeUndoAction(QObject *parent) const
{
    return m_stack->createUndoAction(parent, tr("&Undo"));
}

QAction *LogHistory::makeRedoAction(QObject *parent) const
{
    return m_stack->createRedoAction(parent, tr("&Redo"));
}

bool LogHistory::isModified() const
{
    return m_stack->index() != m_saved;
}

void LogHistory::update()
{
    const bool modified = isModified();
    // Nothing is emitted when the state is unchanged.
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}
