/*
 * Builds the publish dialog: line edits with fixed object and accessible names, a remember box, a
 * period box whose items carry PeriodKind values as data, and OK and Cancel, laid out in a form.
 * OK goes through the overridden accept, which runs the check and keeps the dialog open on the
 * field it names. Cancel rejects at once.
 */
#include "calendar/PublishDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name lets the field be found by name; the accessible name labels it for screen
// readers. Parented to the dialog, so it goes with it.
QLineEdit *lineEdit(const char *name, const char *accessible, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(QLatin1String(accessible));
    return edit;
}

} // namespace

PublishDialog::PublishDialog(Check check, QWidget *parent)
    : QDialog(parent)
    , m_check(std::move(check))
{
    setObjectName(QStringLiteral("PublishDialog"));
    setWindowTitle(QStringLiteral("Publish to Calendar"));

    txtAddress = lineEdit("txtAddress", "Calendar address", this);
    txtAddress->setPlaceholderText(QStringLiteral("https://example.org/calendars/name/work/"));
    txtAddress->setToolTip(QStringLiteral("The address of the calendar collection on the server"));
    txtUser = lineEdit("txtUser", "User name", this);
    txtPassword = lineEdit("txtPassword", "Password", this);
    txtPassword->setEchoMode(QLineEdit::Password);
    chkRemember = new QCheckBox(QStringLiteral("&Remember the password in the keyring"), this);
    chkRemember->setObjectName(QStringLiteral("chkRemember"));

    cboPeriod = new QComboBox(this);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    cboPeriod->setAccessibleName(QStringLiteral("Period"));
    // Captions in box order, each with its kind stored as int item data for period() to read back.
    // "All entries" comes first and is the initial choice.
    const std::pair<const char *, PeriodKind> periods[] = {
        {"All entries", PeriodKind::All},      {"Today", PeriodKind::Today},
        {"Yesterday", PeriodKind::Yesterday},  {"This Week", PeriodKind::ThisWeek},
        {"Last Week", PeriodKind::LastWeek},   {"This Month", PeriodKind::ThisMonth},
        {"Last Month", PeriodKind::LastMonth}};
    for (const auto &[caption, kind] : periods)
        cboPeriod->addItem(QString::fromUtf8(caption), int(kind));

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PublishDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PublishDialog::reject);

    // Made without a parent; addLayout below gives it one.
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Calendar &address:"), txtAddress);
    form->addRow(QStringLiteral("&User name:"), txtUser);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    form->addRow(QString(), chkRemember);
    form->addRow(QStringLiteral("P&eriod:"), cboPeriod);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    txtAddress->setMinimumWidth(360);
}

PeriodKind PublishDialog::period() const
{
    // Converts the stored int back. Every item carries a kind from the list above.
    return PeriodKind(cboPeriod->currentData().toInt());
}

void PublishDialog::accept()
{
    // Without a check, OK closes at once. Example: a check returning User focuses the user box and
    // selects its text, and the dialog stays open. None, or any other value, lets it close.
    const Field wrong = m_check ? m_check(*this) : Field::None;
    QLineEdit *const edit = wrong == Field::Address ? txtAddress
        : wrong == Field::User                      ? txtUser
        : wrong == Field::Password                  ? txtPassword
                                                    : nullptr;
    if (edit) {
        edit->setFocus();
        edit->selectAll();
        return;
    }
    QDialog::accept();
}
