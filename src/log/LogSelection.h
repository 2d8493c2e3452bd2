#pragma once

#include <QList>

#include <optional>

class QItemSelectionModel;

// The entries chosen in the visible log.
namespace LogSelection {

// The selected rows, top first.
QList<qsizetype> Rows(const QItemSelectionModel &selection);

// The entry a command on one entry acts on: the current row when it is
// selected, otherwise the topmost selected one; none when nothing is selected.
std::optional<qsizetype> OneRow(const QItemSelectionModel &selection);

} // namespace LogSelection
