// A bare Qt window with the same controls as the main window: the yardstick
// for the program's start-up time and memory.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStringListModel>

// Builds a plain Qt main window at fixed sizes, with eleven buttons, a header label, an empty list
// and five menus, then runs the event loop; no control is connected to anything, so the figures it
// gives are those of Qt alone.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare - Untitled"));
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    // Buttons stand 24 pixels apart from y 16, so the eleventh starts at 16 + 240 = 256.
    for (int i = 0; i < 11; ++i)
        (new QPushButton(QStringLiteral("&Phase"), client))->setGeometry(8, 16 + 24 * i, 81, 25);
    (new QLabel(QStringLiteral(" Start Stop Delta Task      Comment"), client))->setGeometry(96, 0, 385, 25);
    auto *list = new QListView(client);
    list->setModel(new QStringListModel(list));
    list->setGeometry(96, 16, 385, 264);
    // Each row holds a menu title and up to four items; nullptr ends a shorter row, and the inner
    // loop stops there or at index 5.
    const char *menus[][5] = {{"&File", "&New", "&Open...", "&Save", "E&xit"},
                              {"&Insert", "&Add Log Entry...", "&Clear Log", nullptr, nullptr},
                              {"&Tools", "Total Times", nullptr, nullptr, nullptr},
                              {"&Options", "&Font", "&Settings...", "Restore &Defaults", nullptr},
                              {"&Help", "Quick Start", "Help Topics...", "About", nullptr}};
    for (auto &m : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromUtf8(m[0]));
        for (int i = 1; i < 5 && m[i]; ++i)
            menu->addAction(QString::fromUtf8(m[i]));
    }
    window.setGeometry(21, 75, 480, 335);
    window.show();
    return QApplication::exec();
}
