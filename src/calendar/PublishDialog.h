#pragma once

#include "report/Period.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// Tools > Publish to Calendar...: the calendar's address, the user name and
// password there, whether the keyring keeps the password, and the period
// whose entries are published. OK is taken only once `check` finds nothing
// wrong with what was typed; it shows its own message and names the box to
// mend.
class PublishDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Field { None, Address, User, Password };
    // What is wrong with the typed values; None to go on.
    using Check = std::function<Field(const PublishDialog &)>;

    PublishDialog(Check check, QWidget *parent);

    QLineEdit *txtAddress = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtPassword = nullptr;
    QCheckBox *chkRemember = nullptr;
    QComboBox *cboPeriod = nullptr;
    QDialogButtonBox *buttons = nullptr;

    PeriodKind period() const;

    void accept() override;

private:
    Check m_check;
};
