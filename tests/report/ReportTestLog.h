#pragma once

#include "TestProgram.h"
#include "app/LogWindow.h"
#include "log/TimeLog.h"
#include "report/ReportCommands.h"
#include "report/ReportWindow.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <memory>

// The program the report window's tests start: weeks from Monday, the
// clock on Wednesday 2026-03-04 at 17:00, and a log across a week's end
// and the month's with an interruption, a comment with a comma and quotes,
// and a short line without a date.
inline std::unique_ptr<TestProgram> StartWithReportLog()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto t = std::make_unique<TestProgram>();
    t->start();
    t->clock->set(QDateTime(QDate(2026, 3, 4), QTime(17, 0)));
    const char *entries[][2] = {
        {"02-27-26", "09:00 10:00   60 DESIGN    "},                 // Friday
        {"02-28-26", "09:00 09:30   30 CODE      "},                 // Saturday
        {"03-01-26", "09:00 09:45   45 DESIGN    "},                 // Sunday
        {"03-01-26", "00:00 00:00  -15 DESIGN     Interrupted"},
        {"03-02-26", "09:00 09:20   20 TEST      "},                 // Monday
        {"03-04-26", "08:00 08:25   25 CODE      Parser, \"fast\""}, // today
        {"junk", ""},                                                 // a short line
    };
    for (const auto &e : entries)
        t->program->log().append(QString::fromUtf8(e[0]), QString::fromUtf8(e[1]));
    return t;
}

// Tools > Report, as the user opens it.
inline ReportWindow &OpenReport(TestProgram &t)
{
    t.program->logWindow().mnuReport->trigger();
    return t.program->report().reportWindow();
}
