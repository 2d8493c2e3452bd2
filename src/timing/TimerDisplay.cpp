#include "timing/TimerDisplay.h"

#include "common/Public.h"
#include "common/Twips.h"
#include "platform/Clock.h"
#include "platform/WindowPlacement.h"
#include "timing/Elapsed.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleHints>

const QString TimerDisplay::DesignCount = QStringLiteral("00:00:00");

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int left, int top,
                  int width, int height)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setToolTip(QStringLiteral("Click to stop timing"));
    label->setGeometry(Twips::Rect(left, top, width, height));
    return label;
}

// The font at its size, or smaller until the text fits the width (pixels):
// the labels are laid out for narrower fonts than some systems substitute.
QFont fitted(QFont font, const QString &text, int width)
{
    for (qreal size = font.pointSizeF(); size > 6; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width - 1)
            break;
    }
    return font;
}

} // namespace

TimerDisplay::TimerDisplay(Clock &clock, WindowPlacement &placement)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_clock(clock)
    , m_placement(placement)
{
    setObjectName(QStringLiteral("TimerDisplay"));
    setWindowTitle(Public::AppTitle);
    setFixedSize(Twips::Size(2175, 990));
    setFocusPolicy(Qt::StrongFocus);
    // The window's labels are laid out for a small dialog font.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);

    lblElapsedTime = makeLabel(this, "lblElapsedTime", DesignCount, 0, 0, 1575, 495);
    QFont countFont(QStringLiteral("MS Sans Serif"));
    countFont.setStyleHint(QFont::SansSerif);
    countFont.setPointSize(18);
    lblElapsedTime->setFont(fitted(countFont, DesignCount, lblElapsedTime->width()));
    lblElapsedTime->setAutoFillBackground(true);
    QPalette countColours = lblElapsedTime->palette();
    countColours.setColor(QPalette::Window, QColor(0, 0, 255));
    countColours.setColor(QPalette::WindowText, QColor(255, 255, 255));
    lblElapsedTime->setPalette(countColours);

    lblActivity = makeLabel(this, "lblActivity", QStringLiteral("PHASE"), 0, 480, 1575, 255);
    QFont activityFont(QStringLiteral("Century Gothic"));
    activityFont.setStyleHint(QFont::SansSerif);
    activityFont.setPointSizeF(9.75);
    activityFont.setWeight(QFont::DemiBold);
    lblActivity->setFont(activityFont);

    lblStarted = makeLabel(this, "lblStarted", QStringLiteral("Started:"), 0, 720, 615, 255);
    lblStarted->setFont(fitted(font(), lblStarted->text(), lblStarted->width()));
    lblStartTime = makeLabel(this, "lblStartTime", QString(), 600, 720, 1095, 255);
    // The count keeps no name of its own, so a screen reader hears each new
    // count as the label's name changing.
    lblElapsedTime->setAccessibleDescription(QStringLiteral("Time so far"));

    for (QLabel *label : {lblElapsedTime, lblActivity, lblStarted, lblStartTime})
        label->installEventFilter(this);
}

void TimerDisplay::Open(const QString &label, const QPoint &remembered, const QPoint &fallback)
{
    lblActivity->setText(label);
    lblStartTime->setText(MediumTime(m_clock.now().time()));
    lblElapsedTime->setText(DesignCount);
    setWindowTitle(Public::AppTitle);
    // The title is the program's; a screen reader names the window by the
    // task it times.
    setAccessibleName(label.trimmed());
    move(m_placement.IsOnScreen(QRect(remembered, frameSize())) ? remembered : fallback);
    m_shownAtMs = m_clock.bootMs();
    m_pressSeen = false;
    showNormal();
    raise();
    activateWindow();
}

void TimerDisplay::ShowCount(const QString &count)
{
    lblElapsedTime->setText(count);
    // The count is a live text: a screen reader is told of each new one.
    QAccessibleEvent changed(lblElapsedTime, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    setWindowTitle(isMinimized() ? count : Public::AppTitle);
}

void TimerDisplay::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers shift =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (shift == Qt::ControlModifier) {
        if (event->key() == Qt::Key_T) {
            ToggleOnTop();
            return;
        }
        if (event->key() == Qt::Key_D) {
            close();
            return;
        }
    }
    const bool spaceOrEnter = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter;
    if (spaceOrEnter && shift != Qt::AltModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The window opens where the main window stood, under the pointer that
// clicked a task button: the rest of a double-click on that button, or the
// release of the click itself, lands here and is no click on this window.
void TimerDisplay::pressed()
{
    const qint64 sinceShown = m_clock.bootMs() - m_shownAtMs;
    m_pressSeen = sinceShown >= QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void TimerDisplay::released()
{
    if (!m_pressSeen)
        return;
    m_pressSeen = false;
    close();
}

void TimerDisplay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    pressed();
}

void TimerDisplay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    pressed();
}

void TimerDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    released();
}

bool TimerDisplay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressed();
        return true;
    case QEvent::MouseButtonRelease:
        released();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TimerDisplay::closeEvent(QCloseEvent *event)
{
    const QPoint corner = frameGeometry().topLeft();
    event->accept();
    Q_EMIT closed(corner);
}
