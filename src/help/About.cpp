/*
 * Builds the About box from labels, a separator and two buttons, all placed in twips and converted
 * to pixels. The constructor lays out the box and wires both buttons. Open fills in the texts each
 * time it is called and sets the box at a fixed screen place only when it is hidden. The
 * diagnostics button reports the program's folder, help file and config file through Dialogs.
 */
#include "help/About.h"

#include "common/Public.h"
#include "common/Twips.h"
#include "help/HelpAddresses.h"
#include "places/ProgramPlaces.h"
#include "platform/Dialogs.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// All four values are twips, each converted to pixels on its own.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::ToPixels(left), Twips::ToPixels(top), Twips::ToPixels(width),
                   Twips::ToPixels(height));
}

QLabel *makeLabel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    // Top alignment keeps a label's text where it was laid out when the label is taller than its
    // text.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, left, top, width, height);
    return label;
}

QFont arialBold(double points)
{
    // The sans-serif hint lets another sans-serif face stand in where Arial is not installed.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// A fixed place on the screen, given in twips and used by Open only when the box is not already
// showing.
constexpr int ClientLeft = 2340, ClientTop = 1935;     // twips from the screen's corner
constexpr int ClientWidth = 5730, ClientHeight = 3555; // twips

} // namespace

About::About(Dialogs &dialogs, ProgramPlaces &places)
    : QDialog(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dialogs(dialogs)
    , m_places(places)
{
    setObjectName(QStringLiteral("About"));
    // A tool window stays out of the taskbar; it still keeps the program
    // running until it closes.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(QStringLiteral("About ") + Public::AppTitle);
    setModal(false);
    setFixedSize(Twips::ToPixels(ClientWidth), Twips::ToPixels(ClientHeight));

    picIcon = makeLabel(this, "picIcon", 840, 120, 480, 480);
    // The pixmap is 480 twips square, the same size as the label that holds it.
    picIcon->setPixmap(QIcon(QStringLiteral(":/brindlewax.png")).pixmap(Twips::ToPixels(480)));
    picIcon->setAccessibleName(QStringLiteral("Program icon"));

    lblTitle = makeLabel(this, "lblTitle", 1650, 240, 3285, 360);
    lblTitle->setFont(arialBold(12));
    lblVersion = makeLabel(this, "lblVersion", 1680, 720, 3285, 225);
    lblVersion->setFont(arialBold(9.75));
    lblDescription = makeLabel(this, "lblDescription", 1650, 1125, 3285, 1170);
    lblDescription->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // An etched separator across the box.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    // The line's height is 2 pixels, not twips. Its width runs from 90 to 5654 twips, so it stops
    // short of both edges.
    Line1->setGeometry(Twips::ToPixels(90), Twips::ToPixels(2445),
                       Twips::ToPixels(5654 - 90), 2);

    lblDisclaimer = makeLabel(this, "lblDisclaimer", 255, 2625, 3870, 825);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setText(QStringLiteral(
        "Brindlewax is given away free of charge and comes without any warranty of any "
        "kind. You use it at your own risk."));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    place(cmdOK, 4245, 2625, 1260, 345);
    cmdOK->setDefault(true);
    // Enter presses the default button; Esc closes the box the same way.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    cmdDiagnostics = new QPushButton(QStringLiteral("&Diagnostics..."), this);
    cmdDiagnostics->setObjectName(QStringLiteral("cmdDiagnostics"));
    // Without this, the button would become the default while it has focus, and Enter would open
    // diagnostics instead of pressing OK.
    cmdDiagnostics->setAutoDefault(false);
    place(cmdDiagnostics, 4260, 3075, 1245, 345);
    connect(cmdDiagnostics, &QPushButton::clicked, this, &About::cmdDiagnostics_Click);
}

void About::Open()
{
    lblTitle->setText(Public::AppTitle);
    lblVersion->setText(QStringLiteral("Version ") + QStringLiteral(BRINDLEWAX_VERSION));
    lblDescription->setText(QStringLiteral("A handy little time logging utility.\n\nOstrovane\n")
                            + HelpAddresses::MakerAddress);
    // A box that is already showing keeps wherever the user moved it; only a hidden box goes back
    // to its fixed place.
    if (!isVisible())
        setGeometry(Twips::ToPixels(ClientLeft), Twips::ToPixels(ClientTop), width(), height());
    show();
    raise();
    activateWindow();
    cmdOK->setFocus();
}

void About::cmdDiagnostics_Click()
{
    // Each \r ends a line of the message, so every place stands on a line of its own.
    m_dialogs.MsgBox(QStringLiteral("Application Info\rPath: ") + m_places.programFolder()
                         + QStringLiteral("\rHelpFile: ") + m_places.helpFile()
                         + QStringLiteral("\rConfigFile: ") + m_places.choice().configFile
                         + QStringLiteral("\r"),
                     MsgBoxStyle::OKOnly, QStringLiteral("Diagnostics"));
}
