#pragma once

#include <QDialog>

class Dialogs;
class ProgramPlaces;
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
    // The diagnostics name the program's places.
    About(Dialogs &dialogs, ProgramPlaces &places);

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
    Dialogs &m_dialogs;
    ProgramPlaces &m_places;
};
