#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The window shown while a publish runs: what is being sent where, a bar of
// the events sent, and Cancel (Esc and closing the window too), which
// emits cancelRequested; the window stays until the publish has stopped.
class PublishProgress : public QDialog
{
    Q_OBJECT

public:
    explicit PublishProgress(QWidget *parent);

    QLabel *lblStatus = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Shows the window for a publish to `host`.
    void Start(const QString &host);
    void SetProgress(int done, int total);
    // Closes the window once the publish has stopped.
    void Finish();

    void reject() override;

Q_SIGNALS:
    void cancelRequested();

private:
    bool m_running = false;
};
