#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

// Answers the next modal dialog of type Dialog once it is up: the answer runs
// from the event loop of the dialog's exec() and gets the real dialog. A
// dialog the answer leaves open (a failed check returns early) is rejected,
// so nothing waits. Waits on the event loop, never by sleeping.
template <typename Dialog>
void whenModal(std::function<void(Dialog *)> answer, int triesLeft = 500)
{
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, qApp, [answer = std::move(answer), triesLeft] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            QPointer<QDialog> guard(dialog);
            answer(dialog);
            if (guard && guard->isVisible())
                guard->reject();
            return;
        }
        if (triesLeft > 0)
            whenModal<Dialog>(answer, triesLeft - 1);
    });
}
