/*
 * Drives a TimeLog through appends, removals, insertions, replacements and whole-content
 * handovers, then checks the lines, dates, roles and signals it shows afterwards. init builds a
 * fresh log, and a QAbstractItemModelTester that watches it, before each test and each row of a
 * data-driven one; cleanup destroys both, so no test sees another's entries. fill gives entry i
 * the text "line i", so a test can read an entry's original position from its text. Removal and
 * insertion exchange a TimeLog::Entries whose rows, lines and dates lists run in parallel.
 */
#include "log/TimeLog.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The time log's editing operations: what the two lists hold afterwards,
// what a removal gives back, and what the list shows for each entry.
class TestTimeLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void removeAndPutBack_data();
    void removeAndPutBack();
    void insertAt_data();
    void insertAt();
    void replaceDateAndLine();
    void takeAllAndPutBackKeepTheLists();
    void editsDoNotGrowTheLogWithoutBound();
    void rowShowsItsDate_data();
    void rowShowsItsDate();
    void widestLine_data();
    void widestLine();

private:
    // Entry i: the line "line i" on the date of `days[i]`.
    void fill(const QStringList &days);
    // Owned for the length of one test; the tester below points at it, so it must outlive the
    // tester.
    std::unique_ptr<TimeLog> log;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

using Rows = QList<qsizetype>;

void TestTimeLog::init()
{
    log = std::make_unique<TimeLog>();
    // Checks every signal the log sends against what it then holds.
    tester = std::make_unique<QAbstractItemModelTester>(
        log.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestTimeLog::cleanup()
{
    // The tester goes first because it still points at the log; resetting the log first would
    // leave it watching a destroyed model.
    tester.reset();
    log.reset();
}

void TestTimeLog::fill(const QStringList &days)
{
    for (int i = 0; i < days.size(); ++i)
        log->append(days.at(i), QStringLiteral("line %1").arg(i));
}

// rows is what is asked to be removed and removed is what remove reports. Rows come back sorted
// ascending, with repeats and rows outside 0 to 4 dropped, so {3, 3, -1, 5, 99} removes row 3
// alone.
void TestTimeLog::removeAndPutBack_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Rows>("removed");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("one in the middle") << Rows{2} << Rows{2}
                                       << QStringList{"line 0", "line 1", "line 3", "line 4"};
    QTest::newRow("scattered, in any order") << Rows{4, 0, 2} << Rows{0, 2, 4}
                                             << QStringList{"line 1", "line 3"};
    QTest::newRow("a run and one more") << Rows{1, 2, 3, 0} << Rows{0, 1, 2, 3}
                                        << QStringList{"line 4"};
    QTest::newRow("every entry") << Rows{0, 1, 2, 3, 4} << Rows{0, 1, 2, 3, 4} << QStringList();
    QTest::newRow("repeats and rows outside the log")
        << Rows{3, 3, -1, 5, 99} << Rows{3}
        << QStringList{"line 0", "line 1", "line 2", "line 4"};
    QTest::newRow("nothing") << Rows{} << Rows{}
                             << QStringList{"line 0", "line 1", "line 2", "line 3", "line 4"};
}

void TestTimeLog::removeAndPutBack()
{
    QFETCH(Rows, rows);
    QFETCH(Rows, removed);
    QFETCH(QStringList, left);
    // Five entries; rows 0 and 1 share a date, as do rows 3 and 4.
    fill({"05-01-00", "05-01-00", "05-02-00", "05-03-00", "05-03-00"});
    const QStringList lines = log->lines();
    const QStringList dates = log->dates();

    // taken holds one line and one date for each removed row, in the order of taken.rows.
    const TimeLog::Entries taken = log->remove(rows);

    QCOMPARE(taken.rows, removed);
    QCOMPARE(log->lines(), left);
    QCOMPARE(log->dates().size(), left.size());
    for (qsizetype k = 0; k < taken.rows.size(); ++k) {
        QCOMPARE(taken.lines.at(k), lines.at(taken.rows.at(k)));
        QCOMPARE(taken.dates.at(k), dates.at(taken.rows.at(k)));
    }

    // Putting back what remove returned must restore the log exactly: the same lines and dates in
    // the same order.
    log->insert(taken);
    QCOMPARE(log->lines(), lines);
    QCOMPARE(log->dates(), dates);
}

void TestTimeLog::insertAt_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("at the end") << Rows{2} << QStringList{"line 0", "line 1", "new 0"};
    QTest::newRow("at the top") << Rows{0} << QStringList{"new 0", "line 0", "line 1"};
    QTest::newRow("two apart") << Rows{0, 2}
                               << QStringList{"new 0", "line 0", "new 1", "line 1"};
    QTest::newRow("a run") << Rows{1, 2, 3}
                           << QStringList{"line 0", "new 0", "new 1", "new 2", "line 1"};
}

void TestTimeLog::insertAt()
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, lines);
    fill({"05-01-00", "05-02-00"});
    TimeLog::Entries entries;
    entries.rows = rows;
    for (int k = 0; k < rows.size(); ++k) {
        // Each new entry gets a date of its own, so the check below shows that every date landed
        // beside its own line.
        entries.dates << QStringLiteral("06-0%1-00").arg(k + 1);
        entries.lines << QStringLiteral("new %1").arg(k);
    }
    log->insert(entries);
    QCOMPARE(log->lines(), lines);
    for (int k = 0; k < rows.size(); ++k)
        QCOMPARE(log->date(rows.at(k)), QStringLiteral("06-0%1-00").arg(k + 1));
    QCOMPARE(log->dates().size(), lines.size());
}

void TestTimeLog::replaceDateAndLine()
{
    fill({"05-01-00", "05-01-00", "05-01-00"});
    // Row 2 has the same date as row 1 above it, so it does not start a new day yet.
    QVERIFY(!log->index(2).data(TimeLog::NewDayRole).toBool());
    QSignalSpy changed(log.get(), &TimeLog::dataChanged);
    log->replace(1, QStringLiteral("05-02-00"), QStringLiteral("edited"));
    QCOMPARE(log->lines(), QStringList({"line 0", "edited", "line 2"}));
    QCOMPARE(log->dates(), QStringList({"05-01-00", "05-02-00", "05-01-00"}));
    // The entry below now starts a day of its own too, and the views hear so:
    // its rule is drawn anew.
    QVERIFY(log->index(1).data(TimeLog::NewDayRole).toBool());
    QVERIFY(log->index(2).data(TimeLog::NewDayRole).toBool());
    // A single dataChanged covers rows 1 to 2: the edited entry and the one below it, whose
    // new-day flag depends on it.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
    QVERIFY(changed.first().at(2).value<QList<int>>().contains(TimeLog::NewDayRole));
}

// Clearing and bringing back a log hands over its buffer and spans
// themselves, so a log of any length goes and comes back at once.
void TestTimeLog::takeAllAndPutBackKeepTheLists()
{
    fill({"05-01-00", "05-02-00", "05-03-00"});
    const QStringList lines = log->lines();
    const QStringList dates = log->dates();
    // Kept so that, once the content is put back, the test can confirm the very same buffer and
    // span list returned.
    const QByteArray text = log->content().text;
    const QList<EntryText::Span> spans = log->content().spans;

    // takeAll leaves the log empty, with no rows and no dates.
    TimeLog::Content taken = log->takeAll();
    QVERIFY(log->isEmpty());
    QCOMPARE(log->rowCount(), 0);
    QVERIFY(log->dates().isEmpty());

    log->putAll(std::move(taken));
    QCOMPARE(log->lines(), lines);
    QCOMPARE(log->dates(), dates);
    // isSharedWith holds only when both refer to the same implicitly shared data, so the buffer
    // was handed back as it was, not rebuilt.
    QVERIFY(log->content().text.isSharedWith(text));
    QVERIFY(log->content().spans.isSharedWith(spans));
}

// Rows get the dates 05-07-00, 05-07-00, 05-08-00 and 05-07-00. An entry starts a new day when its
// date differs from the row above, whether it comes later or earlier; the first row, with nothing
// above it, does not.
void TestTimeLog::rowShowsItsDate_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("accessible");
    QTest::addColumn<bool>("newDay");
    QTest::newRow("first entry") << 0 << "05-07-00 line 0" << false;
    QTest::newRow("same day") << 1 << "05-07-00 line 1" << false;
    QTest::newRow("next day") << 2 << "05-08-00 line 2" << true;
    QTest::newRow("a day back") << 3 << "05-07-00 line 3" << true;
}

void TestTimeLog::rowShowsItsDate()
{
    QFETCH(int, row);
    QFETCH(QString, accessible);
    QFETCH(bool, newDay);
    fill({"05-07-00", "05-07-00", "05-08-00", "05-07-00"});
    const QModelIndex at = log->index(row);
    QCOMPARE(at.data().toString(), QStringLiteral("line %1").arg(row));
    // The accessible text is the date, a space and the line, so its first eight characters are the
    // date alone.
    QCOMPARE(at.data(Qt::AccessibleTextRole).toString(), accessible);
    QCOMPARE(at.data(TimeLog::DateRole).toString(), accessible.left(8));
    QCOMPARE(at.data(TimeLog::NewDayRole).toBool(), newDay);
}

// widest is counted in display columns, not characters: "会議" is two characters but four columns,
// which beats "abc" at three.
void TestTimeLog::widestLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Rows>("removed");
    QTest::addColumn<qsizetype>("widest"); // columns
    const QString x600(600, QLatin1Char('x')), x700(700, QLatin1Char('x'));
    QTest::newRow("ASCII") << QStringList{"abc", "abcdef"} << Rows{} << qsizetype(6);
    QTest::newRow("accented letters, a column each") << QStringList{"Réunion"} << Rows{}
                                                     << qsizetype(7);
    QTest::newRow("East Asian characters, two columns each")
        << QStringList{"会議", "abc"} << Rows{} << qsizetype(4);
    // Removing one of two equally wide lines keeps the width at 6; the next row removes both,
    // leaving "abc", so the width drops to 3.
    QTest::newRow("widest removed, one as wide stays")
        << QStringList{"abc", "abcdef", "abcdef"} << Rows{1} << qsizetype(6);
    QTest::newRow("widest removed, the next is widest")
        << QStringList{"abc", "abcdef", "abcdef"} << Rows{1, 2} << qsizetype(3);
    QTest::newRow("long lines") << QStringList{x600, x700} << Rows{1} << qsizetype(600);
    // With no lines left, the widest is 0.
    QTest::newRow("every line removed") << QStringList{x700, "abc"} << Rows{0, 1} << qsizetype(0);
}

// The log knows its widest line after any change without looking at every
// entry, and says when it changes.
void TestTimeLog::widestLine()
{
    QFETCH(QStringList, lines);
    QFETCH(Rows, removed);
    QFETCH(qsizetype, widest);
    QSignalSpy told(log.get(), &TimeLog::widestLineChanged);
    for (const QString &line : lines)
        log->append(QStringLiteral("05-01-00"), line);
    log->remove(removed);
    QCOMPARE(log->widestLine(), widest);
    // The signal may stay silent only when the final width is 0; otherwise its last value must
    // equal that width.
    QVERIFY(!told.isEmpty() || widest == 0);
    if (!told.isEmpty())
        QCOMPARE(told.last().at(0).value<qsizetype>(), widest);
}

QTEST_GUILESS_MAIN(TestTimeLog)
#include "tst_timelog.moc"

// A replaced entry leaves its old text behind in the log's buffer; once
// that is most of it, the buffer is made anew and every entry stays.
void TestTimeLog::editsDoNotGrowTheLogWithoutBound()
{
    // 4000 edits of row 1, each over 1000 characters, would pile up more than four million
    // characters of old text if nothing were reclaimed; the check below caps the buffer at 3 MiB,
    // which is 3,145,728 bytes.
    fill({"05-01-00", "05-02-00", "05-03-00"});
    const QString comment(1000, QLatin1Char('x'));
    for (int k = 0; k < 4000; ++k)
        log->replace(1, QStringLiteral("05-02-00"),
                     QStringLiteral("09:00 09:30   30 CODE      %1 ").arg(k) + comment);
    QCOMPARE(log->count(), 3);
    QCOMPARE(log->date(0), QStringLiteral("05-01-00"));
    // Row 1 holds the last edit, k = 3999, and its neighbours keep their dates through every
    // rebuild.
    QCOMPARE(log->line(1), QStringLiteral("09:00 09:30   30 CODE      3999 ") + comment);
    QCOMPARE(log->date(2), QStringLiteral("05-03-00"));
    QVERIFY(log->content().text.size() < 3 * 1024 * 1024);
}
