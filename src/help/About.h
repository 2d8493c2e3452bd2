#pragma once

#include <QDialog>

class Program;
class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's name, version, maker and a disclaimer, with
// a diagnostics message. It is modeless and keeps the program running while
// it is open.
class About : public QDialog
{
    Q_OBJECT

public:
    explicit About(Program &program);

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QFrame *Line1 = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdDiagnostics = nullptr;

    // Shows the box at its place, filled in; an open box comes to the front.
    void Open();

    void cmdDiagnostics_Click();

private:
    Program &m_program;
};
