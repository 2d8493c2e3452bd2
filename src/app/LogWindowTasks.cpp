// The task buttons' side of the main window: their captions and the status
// line shown while a task is timed.
#include "app/LogWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <utility>

void LogWindow::ShowTaskCaptions(const QStringList &captions, bool showNamed)
{
    for (int i = 0; i < TaskCount; ++i) {
        QPushButton *button = btnPhase[size_t(i)];
        const QString caption = captions.value(i);
        button->setText(caption);
        if (caption.isEmpty())
            button->hide();
        else if (showNamed)
            button->show();
    }
}

void LogWindow::SetTaskToolTip(int index, const QString &toolTip)
{
    btnPhase[size_t(index)]->setToolTip(toolTip);
}

void LogWindow::buildStatusLine()
{
    m_status = statusBar();
    lblTiming = new QLabel(m_status);
    lblTiming->setObjectName(QStringLiteral("lblTiming"));
    m_status->addWidget(lblTiming, 1);
    m_status->hide();
}

void LogWindow::ShowTimingState(const QString &status)
{
    const bool timing = !status.isEmpty();
    // From the first timing on, the timer's place is its own.
    if (timing)
        m_startPlacePending = false;
    for (QPushButton *button : btnPhase)
        button->setEnabled(!timing);
    lblTiming->setText(status);
    if (timing == !m_status->isHidden())
        return;
    m_status->setHidden(!timing);
    // The window grows by the status line's height while it shows, so the
    // log and the buttons keep their room, and gives it back after.
    const int grow = timing && !(isMinimized() || isMaximized() || isFullScreen())
        ? m_status->sizeHint().height()
        : 0;
    const int change = timing ? grow : -std::exchange(m_grownForStatus, 0);
    m_grownForStatus += grow;
    if (change != 0)
        resize(width(), height() + change);
    else
        layOutList(frameGeometry().size());
    // Back from a timing, the first task button takes the keys.
    if (!timing && btnPhase[0]->isVisible())
        btnPhase[0]->setFocus();
}
