#pragma once

#include <QObject>

class QAction;
class QUndoCommand;
class QUndoStack;

// The changes made to the log, kept for undo and redo, and the point of that
// history whose log its file holds. The log is modified exactly while the
// history stands anywhere but at that point, so undoing back to the log last
// read or saved makes the log unmodified again; no command sets it.
//
// Every save is counted. A point of the history matches the file only as
// long as no save came after it was taken: a save writes another log to the
// file, so a change undone or redone past it can no longer bring back an
// earlier saved point.
//
// Positions count the changes done: 0 is the log the history started from.
class LogHistory : public QObject
{
    Q_OBJECT

public:
    explicit LogHistory(QObject *parent = nullptr);
    ~LogHistory() override;

    // Does the change and keeps it for undo. Changes undone before it can no
    // longer be redone.
    void push(QUndoCommand *change);
    void undo();
    void redo();

    // Forgets every change: the log as it stands is where the history
    // starts, and what its file holds (a new log, a log just read).
    void startNew();
    // The log as it stands is what its file holds now (a save).
    void markSaved();

    // The changes done so far.
    int index() const;
    // The log differs from what its file holds: the history stands anywhere
    // but at the saved point.
    bool isModified() const;
    // Where the log matches its file; -1 when no reachable point does. Clear
    // Log moves it to itself, since a cleared log counts as unmodified.
    int savedIndex() const { return m_saved; }
    void setSavedIndex(int index);

    // The saved point, with the count of saves made when it was taken.
    struct SavedPoint
    {
        int index = 0;
        int saves = 0;
    };
    SavedPoint savedPoint() const { return {m_saved, m_saves}; }
    // Moves the saved point back to one taken earlier. When a save was made
    // since, the file holds what that save wrote: the saved point stays
    // where the save put it, and this gives false.
    bool restoreSavedPoint(const SavedPoint &point);

    QUndoStack &stack() { return *m_stack; }

    // Menu items that undo and redo, their captions naming the change
    // ("&Undo Clear Log"), disabled when there is nothing to do.
    QAction *makeUndoAction(QObject *parent) const;
    QAction *makeRedoAction(QObject *parent) const;

Q_SIGNALS:
    void modifiedChanged(bool modified);

private:
    void update();

    bool m_modified = false; // as last announced
    QUndoStack *m_stack;
    int m_saved = 0;
    int m_saves = 0; // saves made so far; only ever grows
};
