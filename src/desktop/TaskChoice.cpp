/*
 * Resolves a word to a task index, first by label and then by one-based button number, and words
 * the two refusals shown to the user.
 */
#include "desktop/TaskChoice.h"

#include "common/Public.h"

namespace TaskChoice {

std::optional<int> Find(const QStringList &labels, const QString &word)
{
    // When the word's label is blank, the label search is skipped, so a blank word never matches
    // an unnamed button's blank label.
    const QString label = Public::TaskLabel(word.trimmed());
    if (!label.trimmed().isEmpty()) {
        for (qsizetype i = 0; i < labels.size(); ++i) {
            if (Public::TaskLabel(labels.at(i)) == label)
                return int(i);
        }
    }
    bool number = false;
    // Example: "3" with five labels gives index 2, while "0" gives -1 and is refused.
    const qint64 index = word.trimmed().toLongLong(&number) - 1;
    if (number && index >= 0 && index < labels.size())
        return int(index);
    return std::nullopt;
}

QString UnknownText(const QString &word)
{
    return QStringLiteral("No task is named \"%1\"").arg(word);
}

QString NoNumberText(qint64 number, qsizetype count)
{
    return QStringLiteral("There is no task %1: the tasks are numbered 1 to %2").arg(number).arg(count);
}

} // namespace TaskChoice
