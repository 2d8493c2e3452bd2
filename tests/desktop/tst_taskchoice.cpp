/*
 * Checks TaskChoice::Find against a fixed list of ten labels, each padded to nine columns. Each
 * row gives a typed word and the index it should find, with -1 for none, so case, blanks, an
 * access-key '&', 1-based numbers and out-of-range numbers are all covered.
 */
#include "desktop/TaskChoice.h"

#include <QTest>

// Which task a word typed outside the window names.
class TestTaskChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheTask_data();
    void findsTheTask();
};

void TestTaskChoice::findsTheTask_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index"); // -1 for none

    QTest::newRow("the label") << "DESIGN" << 0;
    QTest::newRow("in lower case") << "design" << 0;
    QTest::newRow("a caption with its access key") << "&Code" << 1;
    QTest::newRow("longer than a label") << "implementation" << 2;
    QTest::newRow("with blanks around") << "  test " << 3;
    QTest::newRow("a number") << "2" << 1;
    QTest::newRow("the last number") << "10" << 9;
    // Index 4 holds the label "2026", so this all-digit word is expected to find that label.
    QTest::newRow("a label that reads as a number") << "2026" << 4;
    // Index 5 is all blanks, so only its number, 6, can reach it.
    QTest::newRow("a button without a name, by number") << "6" << 5;
    QTest::newRow("no such label") << "lunch" << -1;
    QTest::newRow("the number 0") << "0" << -1;
    QTest::newRow("a number past the last") << "11" << -1;
    QTest::newRow("nothing") << "" << -1;
    QTest::newRow("blanks") << "   " << -1;
}

void TestTaskChoice::findsTheTask()
{
    QFETCH(QString, word);
    QFETCH(int, index);
    const QStringList labels{"DESIGN   ", "CODE     ", "IMPLEMENT", "TEST     ", "2026     ",
                             "         ", "DEPLOY   ", "REVIEW   ", "MEETING  ", "ADMIN    "};
    const std::optional<int> found = TaskChoice::Find(labels, word);
    // value_or(-1) turns an empty result into the table's -1.
    QCOMPARE(found.value_or(-1), index);
}

QTEST_GUILESS_MAIN(TestTaskChoice)
#include "tst_taskchoice.moc"
