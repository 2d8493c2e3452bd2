/*
 * Builds the small window that confirms a save and runs its bar. The constructor lays out a
 * fixed-size, non-modal window holding one bar. Run titles the window, centres it on its owner,
 * shows it and hands Waiter a fresh pacing object, so that each step sets the bar and the last
 * step closes the window.
 */
#include "files/ProgressForm.h"

#include "common/Twips.h"
#include "platform/Waiter.h"

#include <QProgressBar>

ProgressForm::ProgressForm(Waiter &waiter, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , m_waiter(waiter)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Saving ..."));
    setModal(false);
    // The user goes on typing in the main window while the bar runs.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Twips::Size(3930, 1290));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Saving"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(Twips::Rect(360, 360, 3135, 495));
}

ProgressForm::~ProgressForm() = default;

void ProgressForm::Run(const QString &title)
{
    setWindowTitle(QStringLiteral("Saving ") + title + QStringLiteral(" ..."));
    // The range matches the step numbers Waiter gives, 1 to StepCount, and reset empties a bar
    // left full by a previous run.
    ProgressBar1->setRange(1, StepCount);
    ProgressBar1->reset();

    // Centres the window on the owner's frame. For example, with the owner's centre at (500, 400)
    // and a 262 by 86 window, the top-left corner goes to (369, 357).
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    show();

    m_run = std::make_unique<QObject>();
    m_waiter.Steps(m_run.get(), StepCount, StepMs, [this](int step) {
        ProgressBar1->setValue(step);
        if (step == StepCount)
            close();
    });
}
