/*
 * Copies the Identity constants and the build-defined BRINDLEWAX_VERSION macro into Qt's
 * application-wide names, version and desktop file name.
 */
#include "app/Identity.h"

#include <QCoreApplication>
#include <QGuiApplication>

void Identity::Set()
{
    QCoreApplication::setOrganizationName(OrganizationName);
    QCoreApplication::setOrganizationDomain(OrganizationDomain);
    QCoreApplication::setApplicationName(ApplicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral(BRINDLEWAX_VERSION));
    QGuiApplication::setDesktopFileName(DesktopFileName);
}
