#pragma once

#include "platform/Keyring.h"
#include "platform/Platform.h"
#include "platform/QtStateFiles.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// Test doubles of the platform services. Every dialog must be scripted
// before the code under test shows it; an unscripted dialog fails the
// running test at once and is answered with Cancel so nothing waits.

// Time moves only when the test says. Every reading moves together, as time
// passing moves them, unless the test sets the wall clock alone or puts the
// machine to sleep.
class FakeClock final : public Clock
{
public:
    QDateTime current = QDateTime(QDate(2026, 3, 2), QTime(9, 5, 20));
    qint64 boot = 3600 * 1000; // ms since the machine started
    qint64 monotonic = 3600 * 1000; // the same, without the time asleep
    QDateTime now() const override { return current; }
    qint64 bootMs() const override { return boot; }
    qint64 monotonicMs() const override { return monotonic; }
    // Time passes until `when` (or goes back by the difference).
    void set(const QDateTime &when)
    {
        const qint64 ms = current.msecsTo(when);
        boot += ms;
        monotonic += ms;
        current = when;
    }
    void advance(qint64 ms)
    {
        current = current.addMSecs(ms);
        boot += ms;
        monotonic += ms;
    }
    // The wall clock is set forward (or back, `ms` below 0); no time passes.
    void stepWall(qint64 ms) { current = current.addMSecs(ms); }
    // The machine sleeps for `ms`: the wall and boot-time clocks move on,
    // the monotonic clock stands still.
    void suspend(qint64 ms)
    {
        current = current.addMSecs(ms);
        boot += ms;
    }
};

struct MessageCall
{
    QString prompt;
    int style = 0;
    QString title;
};

struct InputCall
{
    QString prompt;
    QString title;
    QString defaultText;
    int maxLength = 0; // the most characters the field takes; 0 for no limit
};

struct AskCall
{
    QString prompt;
    QString title;
    QStringList buttons;
    int defaultIndex = 0;
    int escapeIndex = 0;
};

class FakeDialogs final : public Dialogs
{
public:
    using MessageAnswer = std::function<int(const MessageCall &)>;
    using InputAnswer = std::function<QString(const InputCall &)>;
    using AskAnswer = std::function<int(const AskCall &)>;

    // Queue the answer of the next message box or input box.
    void answerMessage(int result);
    void answerMessage(MessageAnswer answer);
    void answerInput(const QString &text);
    void answerInput(InputAnswer answer);
    // Queue the button (its index) pressed in the next question with buttons.
    void answerAsk(int index);
    void answerAsk(AskAnswer answer);

    int MsgBox(const QString &prompt, int style, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                     int maxLength) override;
    int Ask(const QString &prompt, const QString &title, const QStringList &buttons,
            int defaultIndex, int escapeIndex) override;

    QList<MessageCall> messages; // every message box shown, in order
    QList<InputCall> inputs;     // every input box shown, in order
    QList<AskCall> asks;         // every question with buttons asked, in order
    int pendingAnswers() const
    {
        return int(m_messageAnswers.size() + m_inputAnswers.size() + m_askAnswers.size());
    }

private:
    QList<MessageAnswer> m_messageAnswers;
    QList<InputAnswer> m_inputAnswers;
    QList<AskAnswer> m_askAnswers;
};

class FakeCommonDialog final : public CommonDialog
{
public:
    enum class Kind { Open, Save, Font, Printer, Help };
    // Gets the dialog with the properties the command set; sets the results
    // and gives 0 or cdlCancel.
    using Answer = std::function<int(CommonDialog &)>;

    void answer(Kind kind, Answer answer);

    int ShowOpen() override { return show(Kind::Open); }
    int ShowSave() override { return show(Kind::Save); }
    int ShowFont() override { return show(Kind::Font); }
    int ShowPrinter() override { return show(Kind::Printer); }
    int ShowHelp() override { return show(Kind::Help); }

    QList<Kind> shown;
    int pendingAnswers() const { return int(m_answers.size()); }

private:
    int show(Kind kind);
    QList<std::pair<Kind, Answer>> m_answers;
};

class FakePlacement final : public WindowPlacement
{
public:
    void SetTopMost(QWidget *window, bool on) override;
    bool IsOnScreen(const QRect &rect) const override { return screen.intersects(rect); }

    QRect screen = QRect(0, 0, 1920, 1080);
    QList<std::pair<QWidget *, bool>> calls;      // every placement, in order
    bool isTopMost(QWidget *window) const;       // the last state placed
};

// Runs every step at once, so no test waits for a progress window; with
// `hold` set the steps wait until release(), so a test can look at a run
// half way.
class FakeWaiter final : public Waiter
{
public:
    struct Call
    {
        int count = 0;
        int intervalMs = 0;
    };

    void Steps(QObject *context, int count, int intervalMs,
               std::function<void(int)> step) override;
    // Runs the held steps whose context still exists.
    void release();

    bool hold = false;
    QList<Call> calls; // every run asked for, in order

private:
    struct Held
    {
        QPointer<QObject> context;
        int count = 0;
        std::function<void(int)> step;
    };
    QList<Held> m_held;
};

// Records what is printed. A document is a list of lines, each the texts
// placed at their columns (column 1 is the first character, the gaps are
// blanks); a column already passed goes to the next line, as on paper. Tabs
// and CRs inside a text are kept as they were handed over. A document stays
// in `printing` until EndDoc moves it to `documents`.
class FakePrinter final : public Printer
{
public:
    void SetFont(const QString &name, double pointSize) override;
    void PrintAt(int column, const QString &text) override;
    void EndLine() override;
    bool EndDoc() override;

    QStringList printing;          // lines of the open document
    QList<QStringList> documents;  // every finished document, in order
    QStringList fonts;             // every font set, as "name size"
    bool failEndDoc = false;       // EndDoc reports that the printer failed

private:
    bool m_lineOpen = false;
    qsizetype m_position = 0; // characters already on the open line
};

// Preferences held in memory for one test; nothing reaches the user's own.
class FakePreferences final : public Preferences
{
public:
    QVariant value(const QString &key, const QVariant &fallback) const override
    {
        return values.value(key, fallback);
    }
    void setValue(const QString &key, const QVariant &value) override { values.insert(key, value); }

    QVariantMap values;
};

// Keeps what was put on the clipboard.
class FakeClipboard final : public Clipboard
{
public:
    void SetText(const QString &text) override { texts.append(text); }

    QStringList texts; // every text put on the clipboard, in order
};

// The user's folders and the shared data folders as the test sets them;
// asking for either before it is set fails the test.
class FakeDesktopFolders final : public DesktopFolders
{
public:
    Places::UserFolders user() const override;
    QStringList dataFolders() const override;

    std::optional<Places::UserFolders> userFolders;
    std::optional<QStringList> data;
};

// The desktop's requests to end, sent when the test says. The program's
// own request to end is recorded, not carried out.
class FakeEndRequests final : public EndRequests
{
public:
    void Watch(Handlers handlers) override { m_handlers = std::move(handlers); }
    void Exit(int status) override { exits.append(status); }

    // A TERM, HUP or INT signal arrives.
    void signal();
    // The desktop session ends; gives what the program answered (false
    // asks to call the end off).
    bool sessionEnds(bool mayAsk);

    QList<int> exits; // every exit status the program asked to end with

private:
    Handlers m_handlers;
};

// The desktop's idle time as the test sets it: `idleMs` moves by hand
// (advance() with the test clock), nothing with `reason` set.
class FakeIdleSource final : public IdleSource
{
public:
    std::optional<qint64> IdleMs() override
    {
        ++readings;
        return reason.isEmpty() ? std::optional<qint64>(idleMs) : std::nullopt;
    }
    QString UnavailableReason() override { return reason; }

    qint64 idleMs = 0;
    QString reason; // set: the desktop has no idle monitor
    int readings = 0;
};

// A tray that is there or not, as the test says; keeps what is shown.
class FakeTrayArea final : public TrayArea
{
public:
    bool IsAvailable() const override { return available; }
    void WhenAvailable(std::function<void()> appeared) override { m_appeared = std::move(appeared); }
    void Show(QMenu *shownMenu, std::function<void()> onClick) override;
    void Hide() override { shown = false; }
    void SetToolTip(const QString &text) override { toolTip = text; }
    // A plain click on the icon; fails the test when it is not shown.
    void click();
    // A tray starts on the desktop; the one waiting for it hears of it.
    void appear();

    bool available = false;
    bool shown = false;
    QString toolTip;
    QMenu *menu = nullptr;

private:
    std::function<void()> m_clicked;
    std::function<void()> m_appeared;
};

// The state folder's records on the test's own disk, every step logged. A
// test can stop the disk after some steps, to see what a program killed at
// that point leaves, or make every change fail, as a full or read-only disk
// does.
class FakeStateFiles final : public StateFiles
{
public:
    QString WriteWhole(const QString &path, const Writer &write) override;
    QString Append(const QString &path, QByteArrayView bytes) override;
    QString Sync(const QString &path) override;
    QString Remove(const QString &path) override;
    QString Rename(const QString &from, const QString &to) override;

    // The disk takes `changes` more changes, then no more: each later one
    // is answered as done and leaves the files as they are.
    void stopAfter(int changes);
    // From now on nothing can be written, for `reason` (empty: all can), as
    // on a full disk; files can still be removed and renamed.
    void failWith(const QString &reason);
    // Every step asked for, in order, each as "write", "append", "sync",
    // "remove" or "rename" and the file's name: "append copy-7-1.journal".
    QStringList steps() const;
    // The changes asked for so far (every step but a sync).
    int changes() const;

private:
    // Logs the step; true when it is to be done, false when the disk has
    // stopped or cannot write (with `error` set then).
    bool take(const char *kind, const QString &path, bool change, bool writes, QString &error);

    mutable QMutex m_mutex; // a snapshot and a sync run on threads of their own
    QtStateFiles m_disk;
    QStringList m_steps;
    int m_changes = 0;
    int m_stopAt = -1;
    QString m_failure;
};

// The trash as the test scripts it: each move takes the file away (it is
// removed) or refuses it with a reason, in the order scripted; a move with
// nothing scripted fails the test and leaves the file.
class FakeTrash final : public Trash
{
public:
    QString MoveToTrash(const QString &path) override;
    // The next move takes the file (an empty reason) or refuses it.
    void answer(const QString &refusal = QString()) { m_answers.append(refusal); }
    int pendingAnswers() const { return int(m_answers.size()); }

    QStringList trashed; // the files taken, in order

private:
    QStringList m_answers;
};

// A keyring as the test sets it up: there with the secrets of `secrets`,
// missing, or failing with `failure`. Asking it before the test says which
// fails the test. Answers come from the event loop, as a real keyring's do,
// unless `hold` keeps them until release().
class FakeKeyring final : public Keyring
{
public:
    enum class Desktop { Unscripted, WithKeyring, WithoutKeyring };
    struct Call
    {
        QString operation; // "store", "read" or "remove"
        QString service;
        QString account;
    };
    using Key = std::pair<QString, QString>; // service, account

    void store(const QString &service, const QString &account, const QString &secret, QObject *context,
               Done done) override;
    void read(const QString &service, const QString &account, QObject *context, Done done) override;
    void remove(const QString &service, const QString &account, QObject *context, Done done) override;
    // Gives the held answers whose context still exists.
    void release();

    Desktop desktop = Desktop::Unscripted;
    QMap<Key, QString> secrets;
    QString failure; // set: every call fails with this message
    bool hold = false;
    QList<Call> calls; // every call, in order

private:
    Answer answer(const QString &operation, const QString &service, const QString &account,
                  const QString *secret);
    void give(QObject *context, Done done, const Answer &answer);

    struct Held
    {
        QPointer<QObject> context;
        Done done;
        Answer answer;
    };
    QList<Held> m_held;
};

// Fails the running test with the message.
void failTest(const QString &message);
