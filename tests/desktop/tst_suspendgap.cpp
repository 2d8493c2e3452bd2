#include "FakePlatform.h"
#include "desktop/SuspendGap.h"

#include <QTest>

// A suspend that no signal reported, found from the two clocks that count
// since boot: each row is a run of clock events, each reading after an
// event is given to the finder, and the suspends it finds are compared.
class TestSuspendGap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsSuspends_data();
    void findsSuspends();
};

namespace {

// One clock event: "tick N" (N ms pass), "sleep N" (the machine sleeps N
// ms), "wall N" (the wall clock is set by N ms).
void happen(FakeClock &clock, const QString &event)
{
    const QString kind = event.section(QLatin1Char(' '), 0, 0);
    const qint64 ms = event.section(QLatin1Char(' '), 1).toLongLong();
    if (kind == QLatin1String("tick"))
        clock.advance(ms);
    else if (kind == QLatin1String("sleep"))
        clock.suspend(ms);
    else if (kind == QLatin1String("wall"))
        clock.stepWall(ms);
    else
        QFAIL(qPrintable(QStringLiteral("unknown clock event: ") + event));
}

} // namespace

void TestSuspendGap::findsSuspends_data()
{
    QTest::addColumn<QStringList>("events"); // a reading follows each
    QTest::addColumn<QList<qint64>>("found"); // the suspend lengths found, in order

    QTest::newRow("ordinary ticks") << QStringList{"tick 990", "tick 990", "tick 1010", "tick 5000"}
                                    << QList<qint64>{};
    QTest::newRow("a suspend between two ticks")
        << QStringList{"tick 990", "sleep 3600000", "tick 990", "tick 990"} << QList<qint64>{3600000};
    QTest::newRow("a suspend and a tick before the next reading")
        << QStringList{"tick 990", "tick 0", "sleep 90000", "tick 0"} << QList<qint64>{90000};
    QTest::newRow("the wall clock set forward an hour")
        << QStringList{"tick 990", "wall 3600000", "tick 990"} << QList<qint64>{};
    QTest::newRow("the wall clock set back an hour")
        << QStringList{"tick 990", "wall -3600000", "tick 990"} << QList<qint64>{};
    QTest::newRow("two suspends") << QStringList{"sleep 120000", "tick 990", "sleep 5000"}
                                  << QList<qint64>{120000, 5000};
    QTest::newRow("a sleep shorter than a second") << QStringList{"tick 990", "sleep 999", "tick 990"}
                                                   << QList<qint64>{};
    QTest::newRow("a sleep of a second") << QStringList{"tick 990", "sleep 1000"} << QList<qint64>{1000};
}

void TestSuspendGap::findsSuspends()
{
    QFETCH(QStringList, events);
    QFETCH(QList<qint64>, found);
    FakeClock clock;
    SuspendGap gap;
    QVERIFY(!gap.Read(clock.bootMs(), clock.monotonicMs())); // the first reading finds nothing
    QList<qint64> suspends;
    for (const QString &event : events) {
        happen(clock, event);
        if (const std::optional<qint64> suspend = gap.Read(clock.bootMs(), clock.monotonicMs()))
            suspends.append(*suspend);
    }
    QCOMPARE(suspends, found);
}

QTEST_GUILESS_MAIN(TestSuspendGap)
#include "tst_suspendgap.moc"
