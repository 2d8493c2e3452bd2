#pragma once

#include "desktop/TimingControl.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// The program's timing as the control service sees it: ten tasks, one of
// them timed or none, and every request it carried out, as "start 2"
// (an index from 0), "stop" or "interrupt 10".
class TestTiming final : public TimingControl
{
public:
    QStringList Tasks() const override { return labels; }
    void Start(int index) override
    {
        done << QStringLiteral("start %1").arg(index);
        running = index;
        start = QDateTime(QDate(2026, 3, 2), QTime(9, 5, 20));
        elapsedSeconds = 0;
    }
    bool Stop() override
    {
        done << QStringLiteral("stop");
        return std::exchange(running, std::nullopt).has_value();
    }
    QString Interrupt(int minutes) override
    {
        done << QStringLiteral("interrupt %1").arg(minutes);
        return refusal;
    }
    State Current() const override
    {
        if (!running)
            return {};
        return {true, labels.at(*running), start, elapsedSeconds};
    }

    QStringList labels{"DESIGN   ", "CODE     ", "TEST     ", "DEPLOY   ", "REVIEW   ",
                       "MEETING  ", "ADMIN    ", "SUPPORT  ", "LEARN    ", "         "};
    std::optional<int> running;
    QDateTime start;
    qint64 elapsedSeconds = 0;
    QString refusal; // what Interrupt answers
    QStringList done;
};
