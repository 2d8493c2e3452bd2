/*
 * Turns the selection model's ranges into row numbers: Rows gives each selected row once,
 * ascending, and OneRow prefers the current row when it is selected, else the lowest one.
 */
#include "log/LogSelection.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace LogSelection {

QList<qsizetype> Rows(const QItemSelectionModel &selection)
{
    QList<qsizetype> rows;
    for (const QItemSelectionRange &range : selection.selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    // Overlapping ranges can list a row twice; after sorting, unique drops the repeats.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::optional<qsizetype> OneRow(const QItemSelectionModel &selection)
{
    if (!selection.hasSelection())
        return std::nullopt;
    const QModelIndex current = selection.currentIndex();
    if (current.isValid() && selection.isSelected(current))
        return current.row();
    // hasSelection above means at least one range, so the list has a first row.
    return Rows(selection).first();
}

} // namespace LogSelection
