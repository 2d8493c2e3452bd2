/*
 * Checks TaskNames::Filtered against what each typed text should become. In the rows listed, ASCII
 * letters of either case, digits and '&' are kept, while spaces, full stops, other punctuation,
 * tabs, line breaks and letters outside A–Z are dropped.
 */
#include "config/TaskNames.h"

#include <QTest>

// What a task name box keeps of the text typed or pasted into it.
class TestTaskNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filtered_data();
    void filtered();
};

void TestTaskNames::filtered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters and shortcut") << "Co&mpile" << "Co&mpile";
    QTest::newRow("lower case stays") << "review" << "review";
    QTest::newRow("digits") << "Phase2" << "Phase2";
    QTest::newRow("space") << "Big Job" << "BigJob";
    QTest::newRow("full stop") << "v1.2" << "v12";
    QTest::newRow("punctuation") << "a,b;c\"d-e_f" << "abcdef";
    QTest::newRow("letters outside A-Z") << "Müßig" << "Mig";
    QTest::newRow("tab and line break") << "a\tb\nc" << "abc";
    // When every character is dropped, the result is empty, the same as for empty input.
    QTest::newRow("nothing left") << " .-" << "";
    QTest::newRow("empty") << "" << "";
}

void TestTaskNames::filtered()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(TaskNames::Filtered(typed), kept);
}

QTEST_GUILESS_MAIN(TestTaskNames)
#include "tst_tasknames.moc"
