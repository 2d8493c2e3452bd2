/*
 * Puts text on the window system's clipboard through the application's clipboard object.
 */
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboard::SetText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
