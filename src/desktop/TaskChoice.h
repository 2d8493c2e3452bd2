#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which task a word from outside names: a task's label, in any case and
// as long as the caption it comes from ("design", "Design", "DESIGN" and
// "&Design" all name DESIGN; "implementation" names IMPLEMENT), or else its
// button's number from 1.
namespace TaskChoice {

// The index (from 0) into `labels` of the task `word` names; nothing when
// it names none. A label that reads as a number wins over the number.
std::optional<int> Find(const QStringList &labels, const QString &word);

// What the user is told when `word` names no task.
QString UnknownText(const QString &word);
// What the user is told when no button has the number `number`.
QString NoNumberText(qint64 number, qsizetype count);

} // namespace TaskChoice
