#pragma once

#include "common/Public.h"

#include <QString>

#include <optional>

// The comment of an entry line: the text after the 27-character head. A line
// shorter than the head (a hand-edited file) is treated as if padded with
// blanks to 27 characters, so it has no comment and takes one like any other.
namespace EntryComment {

// The text after column 27; empty for a new entry, " Interrupted" (with its
// leading space) for an interruption.
QString Of(const QString &line);

// The line with its comment replaced by the first `width` characters of the
// answer (40 unless a longer comment from a file is being edited), each line
// break or other control character in them made a space. An empty answer
// changes nothing (the input box gives it for Cancel too); an answer of
// blanks alone removes the comment.
std::optional<QString> Replaced(const QString &line, const QString &answer,
                                int width = Public::CommentWidth);

} // namespace EntryComment
