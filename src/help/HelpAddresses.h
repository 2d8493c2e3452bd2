#pragma once

#include <QString>

// The fixed names and addresses of the Help menu.
namespace HelpAddresses {

// The help topic a first-time user starts from.
inline constexpr int QuickStartContext = 1;

// The maker's web site, and the program's support page on it.
inline const QString MakerAddress = QStringLiteral("https://www.ostrovane.example/");
inline const QString SupportAddress =
    QStringLiteral("https://www.ostrovane.example/brindlewax/support/");

} // namespace HelpAddresses
