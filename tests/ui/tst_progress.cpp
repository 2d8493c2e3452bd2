#include "platform/QtWaiter.h"

#include <QTest>

// The paced steps of the progress window on the real event loop. The window
// itself is tested on the test double, so no test waits for its second.
class TestProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsArriveInOrderFromTheEventLoop();
    void stepsStopWithTheirContext();
};

void TestProgress::stepsArriveInOrderFromTheEventLoop()
{
    QtWaiter waiter;
    QObject context;
    QList<int> steps;
    waiter.Steps(&context, 5, 10, [&steps](int i) { steps << i; });
    QVERIFY(steps.isEmpty()); // returned at once
    QTRY_COMPARE(steps, QList<int>({1, 2, 3, 4, 5}));
}

void TestProgress::stepsStopWithTheirContext()
{
    QtWaiter waiter;
    auto *context = new QObject;
    QObject other;
    QList<int> cut, whole;
    // The third step destroys the run's own context.
    waiter.Steps(context, 10, 5, [&cut, context](int i) {
        cut << i;
        if (i == 3)
            delete context;
    });
    waiter.Steps(&other, 20, 5, [&whole](int i) { whole << i; });
    // The other run outlasts all ten steps the first could have taken.
    QTRY_COMPARE(whole.size(), 20);
    QCOMPARE(cut, QList<int>({1, 2, 3}));
}

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
