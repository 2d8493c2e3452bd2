/*
 * Shows the program's message, input and choice boxes as modal Qt dialogs over the active window,
 * each titled with the given title, or the application's title when that is empty. Every prompt
 * passes through DisplayText and is shown as plain text. MsgBox turns a style number into an icon
 * and a set of buttons, then turns the pressed button into a MsgBoxResult. InputBox returns the
 * typed text, and Ask returns the index of the chosen caption.
 */
#include "platform/QtDialogs.h"

#include "common/Public.h"

#include <QApplication>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? Public::AppTitle : title;
}

} // namespace

QString QtDialogs::DisplayText(const QString &prompt)
{
    QString text = prompt;
    // CR LF is replaced before a lone CR, so "a\r\nb" gives one line break and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int QtDialogs::MsgBox(const QString &prompt, int style, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOr(title));
    box.setText(DisplayText(prompt));
    box.setTextFormat(Qt::PlainText);
    // Text laid out in columns with tabs (the task totals) keeps its columns
    // only in a fixed-pitch font.
    if (prompt.contains(QLatin1Char('\t'))) {
        if (auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    }

    // The bits under 0x70 choose the icon and the low three bits choose the buttons, so one style
    // number carries both choices; any value not listed gets no icon.
    switch (style & 0x70) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxStyle::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxStyle::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }

    switch (style & 0x7) {
    case MsgBoxStyle::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgBoxStyle::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case 1:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    // Any button code not listed here gets a single OK button.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }

    // Closing the box, or pressing OK, falls to the default branch and reads as OK; only Yes, No
    // and Cancel have results of their own.
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgBoxResult::Yes;
    case QMessageBox::No: return MsgBoxResult::No;
    case QMessageBox::Cancel: return MsgBoxResult::Cancel;
    default: return MsgBoxResult::OK;
    }
}

QString QtDialogs::InputBox(const QString &prompt, const QString &title,
                            const QString &defaultText, int maxLength)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(DisplayText(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    // A zero or negative maxLength leaves the field unlimited. The limit is set before the default
    // text, so a longer default is cut to maxLength characters.
    if (maxLength > 0) {
        if (auto *field = dialog.findChild<QLineEdit *>())
            field->setMaxLength(maxLength);
    }
    dialog.setTextValue(defaultText);
    // A cancelled dialog and an accepted empty field both give an empty string.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

int QtDialogs::Ask(const QString &prompt, const QString &title, const QStringList &buttons,
                   int defaultIndex, int escapeIndex)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOr(title));
    box.setText(DisplayText(prompt));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    // One role for all, so the buttons stand in the order given. Without a
    // default, not the accepting role, which makes its first button the
    // default when the box shows.
    const bool hasDefault = defaultIndex >= 0 && defaultIndex < buttons.size();
    const QMessageBox::ButtonRole role =
        hasDefault ? QMessageBox::AcceptRole : QMessageBox::ActionRole;
    QList<QPushButton *> shown;
    for (const QString &caption : buttons)
        shown.append(box.addButton(caption, role));
    if (hasDefault) {
        box.setDefaultButton(shown.at(defaultIndex));
    } else {
        // No button answers Enter, and the box itself holds the keyboard at
        // first, so neither Enter nor Space picks an answer by itself.
        for (QPushButton *button : std::as_const(shown))
            button->setAutoDefault(false);
        box.setFocusPolicy(Qt::StrongFocus);
        box.setFocus();
    }
    // An out-of-range escapeIndex sets no escape button; the box then closes on Escape only as Qt
    // decides for itself.
    if (escapeIndex >= 0 && escapeIndex < shown.size())
        box.setEscapeButton(shown.at(escapeIndex));
    box.exec();
    const qsizetype pressed = shown.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    // With buttons {"Save","Discard","Cancel"}, defaultIndex 0 and escapeIndex 2, Enter returns 0
    // and Escape returns 2. When no listed button was clicked, escapeIndex is returned as given,
    // even if it is -1.
    return pressed >= 0 ? int(pressed) : escapeIndex;
}
