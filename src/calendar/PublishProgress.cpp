/*
 * A window-modal window shown during a publish. Start shows it with a busy bar and an enabled
 * Cancel. SetProgress makes the bar count events, and Finish marks the publish stopped and hides
 * the window. While the publish runs, reject (Cancel, Esc or closing) only asks once to stop,
 * through cancelRequested; after Finish it closes the window as usual.
 */
#include "calendar/PublishProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

PublishProgress::PublishProgress(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PublishProgress"));
    setWindowTitle(QStringLiteral("Publishing"));
    setWindowModality(Qt::WindowModal);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Entries sent"));
    ProgressBar1->setMinimumWidth(300);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter presses Cancel as well.
    cmdCancel->setDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, &PublishProgress::reject);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttonRow);
}

void PublishProgress::Start(const QString &host)
{
    m_running = true;
    lblStatus->setText(QStringLiteral("Publishing to %1...").arg(host));
    // Enabled again here, since a cancel during an earlier publish left it disabled.
    cmdCancel->setEnabled(true);
    // Busy until the publisher knows how many events it sends.
    ProgressBar1->setRange(0, 0);
    show();
}

void PublishProgress::SetProgress(int done, int total)
{
    // A total of 0 would give the range 0 to 0, the busy state, so the maximum is at least 1:
    // SetProgress(0, 0) shows an empty bar, not a busy one.
    ProgressBar1->setRange(0, qMax(total, 1));
    ProgressBar1->setValue(done);
}

void PublishProgress::Finish()
{
    m_running = false;
    hide();
}

void PublishProgress::reject()
{
    // The request in flight is answered first; the window closes when the
    // publisher reports that it stopped.
    if (m_running) {
        // A disabled Cancel marks a cancel already asked for, so repeated presses emit no second
        // signal.
        if (cmdCancel->isEnabled()) {
            cmdCancel->setEnabled(false);
            lblStatus->setText(QStringLiteral("Cancelling..."));
            Q_EMIT cancelRequested();
        }
        return;
    }
    QDialog::reject();
}
