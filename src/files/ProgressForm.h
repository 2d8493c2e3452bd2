#pragma once

#include <QDialog>

#include <memory>

class QProgressBar;
class Waiter;

// The small modeless window that confirms a save: its bar runs from 1 to 10
// in ten steps over about a second, while the main window stays usable.
class ProgressForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int StepCount = 10;
    static constexpr int StepMs = 100;

    // `waiter` paces the bar.
    ProgressForm(Waiter &waiter, QWidget *owner);
    ~ProgressForm() override;

    QProgressBar *ProgressBar1 = nullptr;

    // Titles the window "Saving " + title + " ...", shows it centred on its
    // owner and runs the bar; the window closes itself after the last step.
    // A new run replaces one still running.
    void Run(const QString &title);

private:
    Waiter &m_waiter;
    std::unique_ptr<QObject> m_run; // owns the pacing of the current run
};
