#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QStringList>
#include <QWidget>

// What a screen reader reads for each control of `window` that the Tab key
// reaches, in the order Tab reaches them: the control's name, and for a
// combo box, whose name is its choice, the label that says what it chooses
// before it.
inline QStringList AccessibleTabStops(QWidget &window)
{
    QStringList names;
    QWidget *first = window.nextInFocusChain();
    for (QWidget *w = first;; w = w->nextInFocusChain()) {
        // A spin box's or date picker's own text box is the box's part.
        const bool part = qobject_cast<QAbstractSpinBox *>(w->parentWidget()) != nullptr;
        if (!part && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && w->window() == &window) {
            QAccessibleInterface *control = QAccessible::queryAccessibleInterface(w);
            QString name = control ? control->text(QAccessible::Name) : QString();
            const auto labels = control ? control->relations(QAccessible::Label)
                                        : QList<QPair<QAccessibleInterface *, QAccessible::Relation>>();
            if (control && control->role() == QAccessible::ComboBox && !labels.isEmpty())
                name.prepend(labels.first().first->text(QAccessible::Name) + QLatin1Char(' '));
            names << name;
        }
        if (w->nextInFocusChain() == first)
            break;
    }
    return names;
}
