#pragma once

#include <QString>

// Task names become button captions and, through their labels, the task
// column of the log; they hold only letters A-Z (either case), digits and
// "&", which marks the shortcut letter.
namespace TaskNames {

inline constexpr int MaxLength = 9; // characters a task name box takes
// What a task name box takes, in words for its tooltip.
inline const QString Allowed = QStringLiteral(
    "Letters A-Z, digits and & only; an & makes the next character the shortcut key");

// The characters of the text that a task name may hold, in their order.
QString Filtered(const QString &text);

} // namespace TaskNames
