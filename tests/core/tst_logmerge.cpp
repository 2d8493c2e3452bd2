/*
 * Tests the three-way merge of a log by writing each case as rows of short entry names, building
 * base, ours and theirs from them, running LogMerge::Merge, and naming the merged entries and
 * conflicts back so they compare as plain strings. entryNamed and logOf turn names into entries,
 * nameOf, namesOf and unitNames turn entries back into names, and conflictText renders a conflict
 * in that same naming. merge checks order, conflicts and the two counts; theirsBytesKept checks
 * raw bytes survive; manyChanges pushes the diff past its search limit.
 */
#include "sync/LogMerge.h"
#include "sync/UnitDiff.h"

#include <QHash>
#include <QTest>

// The three-way merge of a log: what the file held when it was last read or
// saved (base), the log in the window (ours) and the file now (theirs).
class TestLogMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row's merged log holds exactly fromTheirs plus oursKept entries: for example "both
    // appended" merges to A B D C, with D from theirs (1) and A B C kept from ours (3).
    void merge_data();
    void merge();
    void theirsBytesKept();
    void manyChanges();
};

namespace {

// The entries the cases are made of, each as a log file holds it, by a
// short name. I, J and K are interruptions after B, C and D.
const QList<QPair<QString, QString>> Entries = {
    {"A", "03-02-26 09:00 10:00   60 DESIGN    "},
    {"A1", "03-02-26 09:00 10:00   60 DESIGN     sketches"},
    {"B", "03-02-26 10:00 11:00   60 CODE      "},
    {"B1", "03-02-26 10:00 11:00   60 CODE       parser"},
    {"B2", "03-02-26 10:00 11:15   75 CODE      "},
    {"I", "03-02-26 00:00 00:00  -10 CODE       Interrupted"},
    {"I2", "03-02-26 00:00 00:00  -15 CODE       Interrupted"},
    {"C", "03-03-26 09:00 09:30   30 TEST      "},
    {"C1", "03-03-26 09:00 09:30   30 TEST       fixtures"},
    {"J", "03-03-26 00:00 00:00   -5 TEST       Interrupted"},
    {"D", "03-03-26 08:30 09:00   30 REVIEW    "},
    {"K", "03-03-26 00:00 00:00   -5 REVIEW     Interrupted"},
    {"E", "03-03-26 14:00 15:00   60 MEETING   "},
    {"M", "03-03-26  8:15  8:45   30 PLAN      "},
    {"U", "03-03-26 10:00 10:30   30 TEST       café ☕ überprüft"},
    {"Z", "02-27-26 16:00 17:00   60 DESIGN    "},
};

// Linear scan of Entries taking the first match, so the short names must stay unique.
QString entryNamed(const QString &name)
{
    for (const auto &[short_, entry] : Entries)
        if (short_ == name)
            return entry;
    return name; // fails the case loudly: no such entry
}

// Reverse of entryNamed; text not in Entries comes back quoted in full, so an unexpected merged
// entry shows its whole text in a failure message.
QString nameOf(const QString &entry)
{
    for (const auto &[short_, text] : Entries)
        if (text == entry)
            return short_;
    return QLatin1Char('"') + entry + QLatin1Char('"');
}

// A log of the entries named, split by spaces.
EntryText logOf(const QString &names)
{
    EntryText log;
    // SkipEmptyParts makes "" an empty log, as in "both sides new logs", and ignores doubled
    // spaces.
    for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString entry = entryNamed(name);
        // The first 8 characters are the date and sliced(9) skips the separating space: "03-02-26
        // 09:00 ..." gives date "03-02-26" and line "09:00 ...", trailing blanks kept so text
        // matches Entries exactly.
        log.append(QStringView(entry).first(8), QStringView(entry).sliced(9));
    }
    return log;
}

QString namesOf(const EntryText &log)
{
    QStringList names;
    // Rebuilds the "date line" form with one space, the inverse of logOf, so nameOf can match it
    // against Entries.
    for (qsizetype i = 0; i < log.count(); ++i)
        names << nameOf(EntryText::Text(log.date(i)) + QLatin1Char(' ')
                        + EntryText::Text(log.line(i)));
    return names.join(QLatin1Char(' '));
}

// Joins with '+' so a unit of an entry followed by its interruption reads as "B+I".
QString unitNames(const QStringList &entries)
{
    QStringList names;
    for (const QString &entry : entries)
        names << nameOf(entry);
    return names.join(QLatin1Char('+'));
}

// A conflict as a message would name it: the kind, the entry as base had it,
// and each side's version with the row it stands at in the merged log.
QString conflictText(const LogMerge::Conflict &c)
{
    static const QHash<LogMerge::Conflict::Kind, QString> kinds = {
        {LogMerge::Conflict::Kind::EditedOnBoth, "edited on both"},
        {LogMerge::Conflict::Kind::RemovedInOurs, "removed in ours"},
        {LogMerge::Conflict::Kind::RemovedInTheirs, "removed in theirs"},
    };
    // A side without the entry is shown as "-"; otherwise its names and its row in the merged log,
    // e.g. "B1 at 1" in A B1 B2 C.
    const auto side = [](const QStringList &entries, qsizetype row) {
        return entries.isEmpty() ? QStringLiteral("-")
                                 : QStringLiteral("%1 at %2").arg(unitNames(entries)).arg(row);
    };
    return QStringLiteral("%1: %2; ours %3; theirs %4")
        .arg(kinds.value(c.kind), unitNames(c.base), side(c.ours, c.oursRow),
             side(c.theirs, c.theirsRow));
}

} // namespace

void TestLogMerge::merge_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<QStringList>("conflicts");
    QTest::addColumn<int>("fromTheirs");
    QTest::addColumn<int>("oursKept");
    // The empty conflict list, for rows expected to merge cleanly.
    const QStringList none;

    QTest::newRow("nothing changed") << "A B" << "A B" << "A B" << "A B" << none << 0 << 2;
    QTest::newRow("both appended") << "A B" << "A B C" << "A B D" << "A B D C" << none << 1 << 3;
    // B is dated 03-02-26 and D's 08:30 start on 03-03-26 comes before C's 09:00, so theirs' D
    // lands between ours' B and C.
    QTest::newRow("both appended, interleaved by date and start")
        << "A" << "A B C E" << "A D" << "A B D C E" << none << 1 << 4;
    // M's start " 8:15" pads the hour with a blank, yet it still lands before C's 09:00.
    QTest::newRow("a start with a blank in the hour")
        << "A" << "A C" << "A M" << "A M C" << none << 1 << 2;
    QTest::newRow("deleted in ours") << "A B C" << "A C" << "A B C" << "A C" << none << 0 << 2;
    QTest::newRow("deleted in theirs, ours appended")
        << "A B C" << "A B C E" << "A B" << "A B E" << none << 0 << 3;
    QTest::newRow("both deleted the same entry")
        << "A B C" << "A C" << "A C" << "A C" << none << 0 << 2;
    QTest::newRow("each side edited another entry")
        << "A B C" << "A1 B C" << "A B C1" << "A1 B C1" << none << 1 << 2;
    QTest::newRow("both edited the same entry differently")
        << "A B C" << "A B1 C" << "A B2 C" << "A B1 B2 C"
        << QStringList{"edited on both: B; ours B1 at 1; theirs B2 at 2"} << 1 << 3;
    QTest::newRow("both edited the same entry the same way")
        << "A B" << "A B1" << "A B1" << "A B1" << none << 0 << 2;
    QTest::newRow("deleted in ours, edited in theirs")
        << "A B C" << "A C" << "A B2 C" << "A B2 C"
        << QStringList{"removed in ours: B; ours -; theirs B2 at 1"} << 1 << 2;
    QTest::newRow("edited in ours, deleted in theirs")
        << "A B C" << "A B1 C" << "A C" << "A B1 C"
        << QStringList{"removed in theirs: B; ours B1 at 1; theirs -"} << 0 << 3;
    // Each entry keeps its interruption right after it, and theirs' D K goes first because D
    // starts at 08:30, before C at 09:00.
    QTest::newRow("an entry and its interruption appended on each side")
        << "A B" << "A B C J" << "A B D K" << "A B D K C J" << none << 2 << 4;
    QTest::newRow("an interruption after a base entry, the other side appended")
        << "A B" << "A B I" << "A B C" << "A B I C" << none << 1 << 3;
    QTest::newRow("different interruptions after one entry")
        << "A B" << "A B I" << "A B I2" << "A B I B I2"
        << QStringList{"edited on both: B; ours B+I at 1; theirs B+I2 at 3"} << 2 << 3;
    QTest::newRow("the same entry added on both sides")
        << "A" << "A B" << "A B" << "A B" << none << 0 << 2;
    QTest::newRow("the same entry added on both sides among others")
        << "A" << "A B C" << "A B D" << "A B D C" << none << 1 << 3;
    QTest::newRow("both sides new logs") << "" << "A C" << "B D U" << "A B D C U" << none << 3 << 2;
    QTest::newRow("theirs equal to base")
        << "A B" << "A1 B C" << "A B" << "A1 B C" << none << 0 << 3;
    QTest::newRow("ours equal to base") << "A B" << "A B" << "A B2 C" << "A B2 C" << none << 2 << 1;
    // Z, dated before A, stays where base had it; only the appended D and C are ordered by date.
    QTest::newRow("out of date order in the base, kept where it is")
        << "A Z B" << "A Z B C" << "A Z B D" << "A Z B D C" << none << 1 << 4;
    // Base holds A twice; ours dropped the second A, which the merge keeps dropped while taking
    // theirs' D.
    QTest::newRow("the same line twice, one of them deleted")
        << "A B A C" << "A B C" << "A B A C D" << "A B C D" << none << 1 << 3;
    QTest::newRow("the same line added twice on one side")
        << "A" << "A B B" << "A B" << "A B B" << none << 0 << 3;
}

void TestLogMerge::merge()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);
    QFETCH(QStringList, conflicts);
    QFETCH(int, fromTheirs);
    QFETCH(int, oursKept);

    const LogMerge::Result result = LogMerge::Merge(logOf(base), logOf(ours), logOf(theirs));
    QCOMPARE(namesOf(result.merged), merged);
    QStringList named;
    for (const LogMerge::Conflict &c : result.conflicts)
        named << conflictText(c);
    QCOMPARE(named, conflicts);
    // conflicted() must be true exactly when the row expects conflicts.
    QCOMPARE(result.conflicted(), !conflicts.isEmpty());
    QCOMPARE(result.fromTheirs, fromTheirs);
    QCOMPARE(result.oursKept, oursKept);
}

// An entry from theirs arrives byte for byte, whatever its characters.
void TestLogMerge::theirsBytesKept()
{
    // A date, the usual fields, then a comment of non-ASCII UTF-8 bytes.
    const QByteArray odd = "03-03-26 10:00 10:30   30 TEST      "
                           "\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x93\x8E";
    EntryText theirs = logOf("A");
    // The entry goes in straight from bytes through add, so no QString conversion touches it
    // before the merge.
    theirs.spans.append(theirs.add(QByteArrayView(odd).first(8), QByteArrayView(odd).sliced(9)));
    const LogMerge::Result result = LogMerge::Merge(logOf("A"), logOf("A B"), theirs);
    QCOMPARE(result.merged.count(), 3);
    // It follows A and B from ours, and its date, line and separating space rejoin to the original
    // bytes.
    QCOMPARE(result.merged.date(2).toByteArray() + ' ' + result.merged.line(2).toByteArray(), odd);
}

// More changes than the search for a shortest set of them looks through:
// ours' edits are all kept, and theirs' edit and addition with them.
void TestLogMerge::manyChanges()
{
    // Ours edits every even entry, giving more changed entries than MaxDifferences, so the diff's
    // search is past its limit.
    const int count = 2 * UnitDiff::MaxDifferences + 10;
    // Hour 8 plus i/60 mod 10, minute i mod 60: i = 75 gives "09:15 09:15   15 CODE       step
    // 75"; the trailing number keeps lines distinct where times repeat.
    const auto line = [](int i, const char *comment) {
        return QStringLiteral("%1:%2 %1:%3   15 CODE       %4")
            .arg(8 + i / 60 % 10, 2, 10, QLatin1Char('0'))
            .arg(i % 60, 2, 10, QLatin1Char('0'))
            .arg(i % 60, 2, 10, QLatin1Char('0'))
            .arg(QLatin1String(comment) + QString::number(i));
    };
    const QString date = QStringLiteral("03-02-26");
    EntryText base, ours, theirs, expected;
    for (int i = 0; i < count; ++i) {
        base.append(date, line(i, "step "));
        ours.append(date, line(i, i % 2 == 0 ? "checked " : "step "));
        // Theirs changes only entry 701, an odd one that ours leaves alone, so the edits never
        // overlap.
        theirs.append(date, line(i, i == 701 ? "reviewed " : "step "));
        // Even entries take ours' "checked", entry 701 takes theirs' "reviewed", the rest stay as
        // base had them.
        expected.append(date, line(i, i % 2 == 0 ? "checked " : i == 701 ? "reviewed " : "step "));
    }
    // Dated a day after every base entry, so the new entry is expected last.
    theirs.append(QStringLiteral("03-03-26"), line(0, "new "));
    expected.append(QStringLiteral("03-03-26"), line(0, "new "));

    const LogMerge::Result result = LogMerge::Merge(base, ours, theirs);
    QVERIFY(!result.conflicted());
    QCOMPARE(result.merged.count(), expected.count());
    // Compared entry by entry so a failure names the first row that differs.
    for (qsizetype i = 0; i < expected.count(); ++i) {
        QCOMPARE(result.merged.date(i), expected.date(i));
        QCOMPARE(result.merged.line(i), expected.line(i));
    }
}

QTEST_GUILESS_MAIN(TestLogMerge)
#include "tst_logmerge.moc"
