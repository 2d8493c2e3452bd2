/*
 * Checks how ConflictCopies recognises a log's conflict copies by name alone. Read takes the log's
 * file name and a candidate name, and returns an empty optional when the candidate is no copy.
 * Otherwise it returns a Copy holding the name, the Maker whose naming form matched, the calendar
 * day and, for forms that carry one, the time. Each data-driven slot reads its rows from the
 * matching _data function: every copy_data row must read as a copy with those fields, and every
 * notCopy_data row must be refused. find passes one folder listing through Find and checks both
 * which names it keeps and their order.
 */
#include "sync/ConflictCopies.h"

#include <QTest>

// The conflict copies that file-sync engines make of a log, found by name.
class TestConflictCopies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copy_data();
    void copy();
    void notCopy_data();
    void notCopy();
    void find();
};

using ConflictCopies::Maker;
// Registers Maker with the meta-type system so it can be a QTest column and be taken back with
// QFETCH; addColumn<Maker> will not compile without it.
Q_DECLARE_METATYPE(ConflictCopies::Maker)

void TestConflictCopies::copy_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    // Most rows share this day and time, written into each name as digits.
    const QDate day(2026, 3, 2);
    const QTime time(10, 15, 30);
    // The sync-conflict form: the base, ".sync-conflict-", the date as eight digits, the time as
    // six, then a tag, with the log's extension kept last.
    QTest::newRow("Syncthing") << "week.tlg" << "week.sync-conflict-20260302-101530-ABCD2EF.tlg"
                               << Maker::Syncthing << day << time;
    QTest::newRow("Syncthing, no extension")
        << "week" << "week.sync-conflict-20260302-101530-ABCD2EF" << Maker::Syncthing << day
        << time;
    // Only the last dot starts the extension, so the marker goes between "time.log" and ".tlg".
    QTest::newRow("Syncthing, dots in the name")
        << "time.log.tlg" << "time.log.sync-conflict-20260302-101530-Q7ZZ3AB.tlg"
        << Maker::Syncthing << day << time;
    // Six zeros must read as the valid time 00:00 and not as a missing time.
    QTest::newRow("Syncthing, at midnight")
        << "week.tlg" << "week.sync-conflict-20251231-000000-ABCD2EF.tlg" << Maker::Syncthing
        << QDate(2025, 12, 31) << QTime(0, 0);
    QTest::newRow("Nextcloud") << "week.tlg" << "week (conflicted copy 2026-03-02 101530).tlg"
                               << Maker::Nextcloud << day << time;
    // Text between "conflicted copy" and the date is accepted and does not change the fields read.
    QTest::newRow("Nextcloud, with the user")
        << "week.tlg" << "week (conflicted copy Anna Berg 2026-03-02 101530).tlg"
        << Maker::Nextcloud << day << time;
    QTest::newRow("Nextcloud, no extension") << "week" << "week (conflicted copy 2026-03-02 101530)"
                                             << Maker::Nextcloud << day << time;
    // A log whose own base holds parentheses; the copy's marker follows the whole base.
    QTest::newRow("Nextcloud, parentheses in the name")
        << "week (2).tlg" << "week (2) (conflicted copy 2026-03-02 101530).tlg"
        << Maker::Nextcloud << day << time;
    // This form holds only a date, so the expected time is a null QTime.
    QTest::newRow("Dropbox") << "week.tlg" << "week (laptop's conflicted copy 2026-03-02).tlg"
                             << Maker::Dropbox << day << QTime();
    // The host text may hold its own "'s" before the one that ends it.
    QTest::newRow("Dropbox, a host with an apostrophe")
        << "week.tlg" << "week (Anna's MacBook's conflicted copy 2026-03-02).tlg"
        << Maker::Dropbox << day << QTime();
    // A counter in parentheses after the date still reads as that day.
    QTest::newRow("Dropbox, the second copy of the day")
        << "week.tlg" << "week (laptop's conflicted copy 2026-03-02 (1)).tlg" << Maker::Dropbox
        << day << QTime();
    QTest::newRow("Dropbox, no extension") << "week" << "week (laptop's conflicted copy 2026-03-02)"
                                           << Maker::Dropbox << day << QTime();
    // The leap day of a leap year is accepted; the "no leap day" row in notCopy_data shows the
    // same day refused in a common year, so days are checked against the calendar.
    QTest::newRow("Dropbox, a leap day")
        << "week.tlg" << "week (laptop's conflicted copy 2028-02-29).tlg" << Maker::Dropbox
        << QDate(2028, 2, 29) << QTime();
}

void TestConflictCopies::copy()
{
    QFETCH(QString, log);
    QFETCH(QString, name);
    QFETCH(Maker, maker);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    const std::optional<ConflictCopies::Copy> copy = ConflictCopies::Read(log, name);
    QVERIFY(copy);
    QCOMPARE(copy->name, name);
    QCOMPARE(copy->maker, maker);
    QCOMPARE(copy->date, date);
    QCOMPARE(copy->time, time);
    // QTime() and QTime(0, 0) differ, and this check reports a null/valid mismatch separately from
    // the value comparison.
    QCOMPARE(copy->time.isNull(), time.isNull());
}

void TestConflictCopies::notCopy_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("name");
    // A log's own name is never its copy.
    QTest::newRow("the log itself") << "week.tlg" << "week.tlg";
    QTest::newRow("another log") << "week.tlg" << "weekly.tlg";
    // "weekly" begins with "week", yet the base must match whole and not as a prefix.
    QTest::newRow("another log's Syncthing copy")
        << "week.tlg" << "weekly.sync-conflict-20260302-101530-ABCD2EF.tlg";
    QTest::newRow("another log's Nextcloud copy")
        << "week.tlg" << "week2 (conflicted copy 2026-03-02 101530).tlg";
    // "old week" ends with "week"; a match on the end of the base is refused too.
    QTest::newRow("another log's Dropbox copy")
        << "week.tlg" << "old week (laptop's conflicted copy 2026-03-02).tlg";
    QTest::newRow("another extension")
        << "week.tlg" << "week.sync-conflict-20260302-101530-ABCD2EF.txt";
    // A log with no extension accepts no copy that adds one.
    QTest::newRow("an extension the log has not")
        << "week" << "week (conflicted copy 2026-03-02 101530).tlg";
    // Names are compared with case.
    QTest::newRow("the name in other case")
        << "week.tlg" << "Week.sync-conflict-20260302-101530-ABCD2EF.tlg";
    // Each digit field must have its exact width and the tag must not be empty.
    QTest::newRow("Syncthing, seven digits of date")
        << "week.tlg" << "week.sync-conflict-2026032-101530-ABCD2EF.tlg";
    QTest::newRow("Syncthing, no device")
        << "week.tlg" << "week.sync-conflict-20260302-101530-.tlg";
    // Digits of the right width are still refused when they name no real day or time.
    QTest::newRow("Syncthing, no such day")
        << "week.tlg" << "week.sync-conflict-20260230-101530-ABCD2EF.tlg";
    QTest::newRow("Syncthing, no such time")
        << "week.tlg" << "week.sync-conflict-20260302-246000-ABCD2EF.tlg";
    QTest::newRow("Nextcloud, a one-digit month")
        << "week.tlg" << "week (conflicted copy 2026-3-02 101530).tlg";
    QTest::newRow("Nextcloud, no such month")
        << "week.tlg" << "week (conflicted copy 2026-13-02 101530).tlg";
    // Only six bare digits are taken as the time.
    QTest::newRow("Nextcloud, a time with a colon")
        << "week.tlg" << "week (conflicted copy 2026-03-02 10:15:30).tlg";
    QTest::newRow("Nextcloud, no such second")
        << "week.tlg" << "week (conflicted copy 2026-03-02 101560).tlg";
    // An empty host before "'s" is refused.
    QTest::newRow("Dropbox, no host") << "week.tlg" << "week ('s conflicted copy 2026-03-02).tlg";
    QTest::newRow("Dropbox, no leap day")
        << "week.tlg" << "week (laptop's conflicted copy 2026-02-29).tlg";
    QTest::newRow("Dropbox, letters for digits")
        << "week.tlg" << "week (laptop's conflicted copy 2026-03-O2).tlg";
    // The blank before the opening parenthesis is required.
    QTest::newRow("Dropbox, no space before the parenthesis")
        << "week.tlg" << "week(laptop's conflicted copy 2026-03-02).tlg";
}

void TestConflictCopies::notCopy()
{
    QFETCH(QString, log);
    QFETCH(QString, name);
    QVERIFY(!ConflictCopies::Read(log, name));
}

// A folder's names: the log's copies, the oldest first, and nothing else.
void TestConflictCopies::find()
{
    // The listing mixes the log, an unrelated file, another log's copy and a copy naming an
    // impossible day with four real copies; only the real copies come back.
    const QStringList names = {
        "week.tlg",
        "week (conflicted copy 2026-03-02 101530).tlg",
        "notes.txt",
        "week.sync-conflict-20260301-235959-ABCD2EF.tlg",
        "weekly.sync-conflict-20260101-000000-ABCD2EF.tlg",
        "week (laptop's conflicted copy 2026-03-02).tlg",
        "week.sync-conflict-20260302-081500-ZZZZ777.tlg",
        "week.sync-conflict-20260230-081500-ZZZZ777.tlg",
    };
    QStringList found;
    for (const ConflictCopies::Copy &copy : ConflictCopies::Find("week.tlg", names))
        found << copy.name;
    // Copies are ordered by date, then time; the date-only copy comes before both timed copies of
    // the same day, as if its time were earliest.
    QCOMPARE(found, QStringList({
                        "week.sync-conflict-20260301-235959-ABCD2EF.tlg",
                        "week (laptop's conflicted copy 2026-03-02).tlg",
                        "week.sync-conflict-20260302-081500-ZZZZ777.tlg",
                        "week (conflicted copy 2026-03-02 101530).tlg",
                    }));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestConflictCopies)
#include "tst_conflictcopies.moc"
