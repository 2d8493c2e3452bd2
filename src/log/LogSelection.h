#pragma once

#include <QList>

#include <optional>

class QAbstractItemView;

// The entries chosen in the visible log.
namespace LogSelection {

// The selected rows, top first.
QList<qsizetype> Rows(const QAbstractItemView &view);

// The entry a command on one entry acts on: the current row when it is
// selected, otherwise the topmost selected one; none when nothing is selected.
std::optional<qsizetype> OneRow(const QAbstractItemView &view);

} // namespace LogSelection
