/*
 * Each fake records what the code under test asks of it and answers from fields or queues the test
 * has set. Queued answers are used first in, first out. Anything unscripted goes to failTest,
 * which marks the test failed and returns, so the fake still gives a fallback answer and nothing
 * blocks. FakeWaiter and FakeKeyring can hold work until release(). FakeStateFiles counts changes
 * under a mutex so that a test can stop the disk or make it fail after a chosen point.
 */
#include "FakePlatform.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTest>

void failTest(const QString &message)
{
    // The failure is reported at this file and line, not the caller's, so the message must carry
    // what went wrong.
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

void FakeDialogs::answerMessage(int result)
{
    // A fixed answer is stored as a function that ignores the call, so both overloads share one
    // queue.
    m_messageAnswers.append([result](const MessageCall &) { return result; });
}

void FakeDialogs::answerMessage(MessageAnswer answer)
{
    m_messageAnswers.append(std::move(answer));
}

void FakeDialogs::answerInput(const QString &text)
{
    m_inputAnswers.append([text](const InputCall &) { return text; });
}

void FakeDialogs::answerInput(InputAnswer answer)
{
    m_inputAnswers.append(std::move(answer));
}

int FakeDialogs::MsgBox(const QString &prompt, int style, const QString &title)
{
    const MessageCall call{prompt, style, title};
    // The call is recorded before the check, so an unscripted box still shows up in `messages`.
    messages.append(call);
    if (m_messageAnswers.isEmpty()) {
        failTest(QStringLiteral("unscripted message box: ") + prompt);
        return 2;
    }
    // One answer is used per box, in the order queued; an answer function sees the prompt, style
    // and title.
    return m_messageAnswers.takeFirst()(call);
}

QString FakeDialogs::InputBox(const QString &prompt, const QString &title,
                              const QString &defaultText, int maxLength)
{
    const InputCall call{prompt, title, defaultText, maxLength};
    inputs.append(call);
    if (m_inputAnswers.isEmpty()) {
        failTest(QStringLiteral("unscripted input box: ") + prompt);
        return QString();
    }
    return m_inputAnswers.takeFirst()(call);
}

void FakeDialogs::answerAsk(int index)
{
    m_askAnswers.append([index](const AskCall &) { return index; });
}

void FakeDialogs::answerAsk(AskAnswer answer)
{
    m_askAnswers.append(std::move(answer));
}

int FakeDialogs::Ask(const QString &prompt, const QString &title, const QStringList &buttons,
                     int defaultIndex, int escapeIndex)
{
    const AskCall call{prompt, title, buttons, defaultIndex, escapeIndex};
    asks.append(call);
    if (m_askAnswers.isEmpty()) {
        failTest(QStringLiteral("unscripted question: ") + prompt);
        // An unscripted question is answered with its escape button, as if the user had pressed
        // Escape.
        return escapeIndex;
    }
    return m_askAnswers.takeFirst()(call);
}

void FakeCommonDialog::answer(Kind kind, Answer answer)
{
    m_answers.append({kind, std::move(answer)});
}

int FakeCommonDialog::show(Kind kind)
{
    shown.append(kind);
    // Only the front answer is checked: a dialog of another kind fails the test and leaves that
    // answer queued.
    if (m_answers.isEmpty() || m_answers.first().first != kind) {
        failTest(QStringLiteral("unscripted common dialog of kind %1").arg(int(kind)));
        return cdlCancel;
    }
    // The answer receives this fake as the CommonDialog, so it can read the properties the command
    // set and write the results.
    return m_answers.takeFirst().second(*this);
}

void FakePlacement::SetTopMost(QWidget *window, bool on)
{
    calls.append({window, on});
}

bool FakePlacement::isTopMost(QWidget *window) const
{
    // The newest call wins; a window never placed counts as not top-most.
    for (auto it = calls.crbegin(); it != calls.crend(); ++it)
        if (it->first == window)
            return it->second;
    return false;
}

void FakeWaiter::Steps(QObject *context, int count, int intervalMs, std::function<void(int)> step)
{
    // Runs are recorded whether they are held or not.
    calls.append({count, intervalMs});
    if (hold) {
        m_held.append({context, count, std::move(step)});
        return;
    }
    // Steps are numbered from 1 to count, so a count of 0 runs none.
    for (int i = 1; i <= count; ++i)
        step(i);
}

void FakeWaiter::release()
{
    // The list is emptied before the steps run, so a step that asks for a new run while `hold` is
    // set queues it for the next release, not this one.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &run : held)
        for (int i = 1; i <= run.count && run.context; ++i)
            run.step(i);
}

void FakePrinter::SetFont(const QString &name, double pointSize)
{
    fonts.append(name + QLatin1Char(' ') + QString::number(pointSize));
}

void FakePrinter::PrintAt(int column, const QString &text)
{
    // Columns below 1 count as 1, and `at` is zero-based.
    const qsizetype at = qMax(1, column) - 1;
    // A new line starts when none is open or the column lies before what is already printed. For
    // example, PrintAt(10, "ab") and then PrintAt(5, "x") puts "x" on the next line after four
    // blanks.
    if (!m_lineOpen || m_position > at) {
        printing.append(QString());
        m_lineOpen = true;
    }
    // An empty text still moves the position, so a later text left of its column goes to a new
    // line.
    m_position = at + text.size();
    if (!text.isEmpty())
        printing.last() = printing.last().leftJustified(at, QLatin1Char(' ')) + text;
}

void FakePrinter::EndLine()
{
    // EndLine with no line open adds an empty line, so a second EndLine in a row leaves one blank
    // line.
    if (!m_lineOpen)
        printing.append(QString());
    m_lineOpen = false;
    m_position = 0;
}

bool FakePrinter::EndDoc()
{
    // An open line is closed without adding a blank one.
    if (m_lineOpen)
        EndLine();
    // The document moves to `documents` even when failEndDoc makes the call report failure.
    documents.append(printing);
    printing.clear();
    return !failEndDoc;
}

Places::UserFolders FakeDesktopFolders::user() const
{
    if (!userFolders) {
        failTest(QStringLiteral("unscripted user folders"));
        return {};
    }
    return *userFolders;
}

QStringList FakeDesktopFolders::dataFolders() const
{
    if (!data) {
        failTest(QStringLiteral("unscripted data folders"));
        return {};
    }
    return *data;
}

void FakeEndRequests::signal()
{
    // A test that signals before Watch has given a handler fails, and nothing is called.
    if (!m_handlers.signalled) {
        failTest(QStringLiteral("a signal with no one watching"));
        return;
    }
    m_handlers.signalled();
}

bool FakeEndRequests::sessionEnds(bool mayAsk)
{
    if (!m_handlers.sessionEnding) {
        failTest(QStringLiteral("the session ended with no one watching"));
        // With no handler, true is given, which lets the session end.
        return true;
    }
    return m_handlers.sessionEnding(mayAsk);
}

void FakeTrayArea::Show(QMenu *shownMenu, std::function<void()> onClick)
{
    // The icon is still marked shown after the failure, so the test's later checks see the state
    // the code asked for.
    if (!available)
        failTest(QStringLiteral("the icon was shown in a tray that is not there"));
    shown = true;
    menu = shownMenu;
    m_clicked = std::move(onClick);
}

void FakeTrayArea::click()
{
    if (!shown || !m_clicked) {
        failTest(QStringLiteral("a click on a tray icon that is not shown"));
        return;
    }
    m_clicked();
}

bool FakeStateFiles::take(const char *kind, const QString &path, bool change, bool writes,
                          QString &error)
{
    // The steps arrive from other threads too, so the log and the counters change under the mutex.
    const QMutexLocker locker(&m_mutex);
    m_steps << QLatin1String(kind) + QLatin1Char(' ') + QFileInfo(path).fileName();
    // The change is counted before the stop check. After stopAfter(2) from zero, changes 1 and 2
    // pass (2 <= 2) and the third does not. A sync passes only while fewer than 2 changes have
    // been made, so a sync after the second change is skipped.
    if (change)
        ++m_changes;
    // A failure applies only to steps that write (write, append and sync) and is checked before
    // the stop. Remove and rename go on.
    if (writes && !m_failure.isEmpty()) {
        error = m_failure;
        return false;
    }
    // A stop limit of -1 means the disk never stops. A false answer with `error` left empty makes
    // the caller return an empty string, which reports the step as done without touching the disk.
    return m_stopAt < 0 || (change ? m_changes <= m_stopAt : m_changes < m_stopAt);
}

QString FakeStateFiles::WriteWhole(const QString &path, const Writer &write)
{
    QString error;
    if (!take("write", path, true, true, error))
        return error;
    return m_disk.WriteWhole(path, write);
}

QString FakeStateFiles::Append(const QString &path, QByteArrayView bytes)
{
    QString error;
    if (!take("append", path, true, true, error))
        return error;
    return m_disk.Append(path, bytes);
}

QString FakeStateFiles::Sync(const QString &path)
{
    QString error;
    if (!take("sync", path, false, true, error))
        return error;
    return m_disk.Sync(path);
}

QString FakeStateFiles::Remove(const QString &path)
{
    QString error;
    if (!take("remove", path, true, false, error))
        return error;
    return m_disk.Remove(path);
}

QString FakeStateFiles::Rename(const QString &from, const QString &to)
{
    QString error;
    if (!take("rename", from, true, false, error))
        return error;
    return m_disk.Rename(from, to);
}

void FakeStateFiles::stopAfter(int changes)
{
    const QMutexLocker locker(&m_mutex);
    // The limit counts from the changes already made, not from zero.
    m_stopAt = m_changes + changes;
}

void FakeStateFiles::failWith(const QString &reason)
{
    const QMutexLocker locker(&m_mutex);
    m_failure = reason;
}

QStringList FakeStateFiles::steps() const
{
    const QMutexLocker locker(&m_mutex);
    return m_steps;
}

int FakeStateFiles::changes() const
{
    const QMutexLocker locker(&m_mutex);
    return m_changes;
}

void FakeTrayArea::appear()
{
    available = true;
    // The callback is cleared before it runs, so it runs once and may register a new one.
    if (const std::function<void()> appeared = std::exchange(m_appeared, {}))
        appeared();
}

Keyring::Answer FakeKeyring::answer(const QString &operation, const QString &service, const QString &account,
                                    const QString *secret)
{
    // Every call is recorded, including unscripted ones.
    calls.append({operation, service, account});
    switch (desktop) {
    case Desktop::Unscripted:
        failTest(QStringLiteral("unscripted keyring: ") + operation);
        return {Status::Failed, QString(), QStringLiteral("unscripted keyring")};
    case Desktop::WithoutKeyring:
        return {Status::NoKeyring, QString(), NoKeyringText()};
    case Desktop::WithKeyring:
        break;
    }
    // `desktop` is checked before `failure`, so a missing keyring answers NoKeyring even when a
    // failure is set.
    if (!failure.isEmpty())
        return {Status::Failed, QString(), failure};
    const Key key{service, account};
    // Only store passes a secret; it replaces any secret kept under the same service and account.
    if (secret) {
        secrets.insert(key, *secret);
        return {Status::Done, QString(), QString()};
    }
    // A read or remove of a key that is not kept gives NotFound.
    if (!secrets.contains(key))
        return {Status::NotFound, QString(), QStringLiteral("No secret is kept for ") + account};
    if (operation == QLatin1String("remove")) {
        secrets.remove(key);
        return {Status::Done, QString(), QString()};
    }
    return {Status::Done, secrets.value(key), QString()};
}

void FakeKeyring::give(QObject *context, Done done, const Answer &given)
{
    if (hold) {
        m_held.append({context, std::move(done), given});
        return;
    }
    // The answer is queued on the event loop, so `done` never runs inside the store, read or
    // remove call itself.
    QMetaObject::invokeMethod(context, [done = std::move(done), given] { done(given); }, Qt::QueuedConnection);
}

void FakeKeyring::store(const QString &service, const QString &account, const QString &secret, QObject *context,
                        Done done)
{
    give(context, std::move(done), answer(QStringLiteral("store"), service, account, &secret));
}

void FakeKeyring::read(const QString &service, const QString &account, QObject *context, Done done)
{
    give(context, std::move(done), answer(QStringLiteral("read"), service, account, nullptr));
}

void FakeKeyring::remove(const QString &service, const QString &account, QObject *context, Done done)
{
    give(context, std::move(done), answer(QStringLiteral("remove"), service, account, nullptr));
}

void FakeKeyring::release()
{
    // As in FakeWaiter, the list is emptied first; answers whose context is gone are dropped.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &h : held)
        if (h.context)
            h.done(h.answer);
}

QString FakeTrash::MoveToTrash(const QString &path)
{
    if (m_answers.isEmpty()) {
        failTest(QStringLiteral("unscripted trash: ") + path);
        return QStringLiteral("unscripted trash");
    }
    // Each move uses one answer, and an empty one means the file is taken.
    const QString refusal = m_answers.takeFirst();
    if (!refusal.isEmpty())
        return refusal;
    // The file is deleted, not moved. When it cannot be removed, the answer is still used up and
    // nothing is recorded in `trashed`.
    if (!QFile::remove(path))
        return QStringLiteral("no such file");
    trashed.append(path);
    return QString();
}
