#include "log/LogSelection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

namespace LogSelection {

QList<qsizetype> Rows(const QAbstractItemView &view)
{
    QList<qsizetype> rows;
    const QItemSelectionModel *selection = view.selectionModel();
    if (!selection)
        return rows;
    for (const QItemSelectionRange &range : selection->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::optional<qsizetype> OneRow(const QAbstractItemView &view)
{
    const QItemSelectionModel *selection = view.selectionModel();
    if (!selection || !selection->hasSelection())
        return std::nullopt;
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isSelected(current))
        return current.row();
    return Rows(view).first();
}

} // namespace LogSelection
