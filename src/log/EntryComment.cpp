#include "log/EntryComment.h"

#include "common/Public.h"

namespace EntryComment {

QString Of(const QString &line)
{
    return line.mid(Public::HeadWidth);
}

std::optional<QString> Replaced(const QString &line, const QString &answer, int width)
{
    if (answer.isEmpty())
        return std::nullopt;
    const QString head = line.left(Public::HeadWidth).leftJustified(Public::HeadWidth);
    if (answer.trimmed().isEmpty())
        return head; // only blanks: the comment goes
    // A pasted line break would split the entry in the saved file.
    QString kept = Public::OneLine(answer.left(width));
    // Never keep half of a character that takes two UTF-16 units.
    if (kept.size() == width && kept.back().isHighSurrogate())
        kept.chop(1);
    return head + kept;
}

} // namespace EntryComment
