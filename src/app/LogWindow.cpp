/*
 * Builds and lays out the main log window. The constructor creates the task buttons, the header
 * and list, the menus, the entry commands and the status line, then places the window from twip
 * constants. The delegate's row width follows the model's widest line, and the header follows the
 * list's sideways scroll. RecordStartPlace, the event filter and FrameChanged record the outer
 * frame once the window system has framed the window. Resizes, state changes and font changes run
 * layOutList to refit the list and header to the outer size.
 */
#include "app/LogWindow.h"

#include "app/LogHeader.h"
#include "app/LogLineDelegate.h"
#include "app/LogListView.h"
#include "common/Public.h"
#include "common/Twips.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int ClientWidth = 7200, ClientHeight = 4680; // twips, at design
constexpr int ClientLeft = 315, ClientTop = 1470;      // twips from the screen's corner
constexpr int ListLeft = 1440, ListTop = 240;

} // namespace

LogWindow::LogWindow(TimeLog &log, LogHistory &history)
    : m_log(log)
    , m_history(history)
{
    setObjectName(QStringLiteral("LogWindow"));
    buildControls();
    buildMenus();
    buildEntryCommands();
    buildStatusLine();

    // The menu bar's height is taken off the top and added to the height, so the client area below
    // it keeps the designed place and size.
    const int menuHeight = menuBar()->sizeHint().height();
    setGeometry(Twips::ToPixels(ClientLeft), Twips::ToPixels(ClientTop) - menuHeight,
                Twips::ToPixels(ClientWidth), Twips::ToPixels(ClientHeight) + menuHeight);
}

LogWindow::~LogWindow() = default;

void LogWindow::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // Every button is captioned "&Phase", and a click reports the button's text at click time.
    // Button 2 stands at 240 + 720 = 960 twips down.
    for (int i = 0; i < TaskCount; ++i) {
        auto *button = new QPushButton(QStringLiteral("&Phase"), client);
        button->setObjectName(QStringLiteral("btnPhase(%1)").arg(i));
        button->setToolTip(QStringLiteral("Start timer for this task"));
        button->setGeometry(Twips::Rect(120, 240 + 360 * i, 1215, 375));
        connect(button, &QPushButton::clicked, this,
                [this, button] { Q_EMIT taskClicked(button->text()); });
        btnPhase[size_t(i)] = button;
    }

    cmdInterrupt = new QPushButton(QStringLiteral("&Interrupt"), client);
    cmdInterrupt->setObjectName(QStringLiteral("cmdInterrupt"));
    cmdInterrupt->setToolTip(QStringLiteral("Enter interruption time"));
    cmdInterrupt->setGeometry(Twips::Rect(120, 4200, 1215, 375));

    auto *header = new LogHeader(LogLineDelegate::Header(false), client);
    colStart = header;
    colStart->setObjectName(QStringLiteral("colStart"));
    colStart->setToolTip(
        QStringLiteral("Click one of the buttons to the left to start the timer."));
    colStart->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A Base background and Text foreground make the header look like part of the list under it.
    colStart->setAutoFillBackground(true);
    colStart->setBackgroundRole(QPalette::Base);
    colStart->setForegroundRole(QPalette::Text);
    colStart->setGeometry(Twips::Rect(ListLeft, 0, 5775, 375));

    List1 = new LogListView(client);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Time log"));
    List1->setToolTip(QStringLiteral("Double-click an entry to add a comment"));
    List1->setModel(&m_log);
    // The delegate is parented to the list, so the list owns it.
    m_lineDelegate = new LogLineDelegate(List1);
    List1->setItemDelegate(m_lineDelegate);
    // Every row is as wide as the widest line, and the header moves with the
    // rows when they are scrolled sideways.
    m_lineDelegate->setWidestLine(m_log.widestLine());
    connect(&m_log, &TimeLog::widestLineChanged, m_lineDelegate,
            &LogLineDelegate::setWidestLine);
    connect(List1->horizontalScrollBar(), &QScrollBar::valueChanged, header,
            &LogHeader::setOffset);
    List1->setTextElideMode(Qt::ElideNone);
    // Nothing is edited in place; comments go through listDoubleClicked instead.
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Several entries can be chosen for Delete Entry and Copy.
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSizeF(8.25);
    designFont.setBold(true);
    List1->setFont(designFont);
    List1->setGeometry(Twips::Rect(ListLeft, ListTop, 5775, 3960));
    connect(List1, &QListView::doubleClicked, this, &LogWindow::listDoubleClicked);
    // Enter on the selected entry edits its comment, as a double-click does.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *comment = new QShortcut(QKeySequence(key), List1);
        // WidgetShortcut makes Enter act only while the list has focus, so other widgets keep the
        // key.
        comment->setContext(Qt::WidgetShortcut);
        connect(comment, &QShortcut::activated, this, &LogWindow::listDoubleClicked);
    }
}

void LogWindow::buildMenus()
{
    // A null action pointer marks a separator; its name still becomes the separator's object name.
    struct Item
    {
        QAction **action;
        const char *name;
        const char *caption;
        QList<QKeySequence> shortcuts; // the first is the one the menu shows
    };
    auto addMenu = [this](const char *name, const char *caption,
                          std::initializer_list<Item> items) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromUtf8(name));
        for (const Item &item : items) {
            if (!item.action) {
                menu->addSeparator()->setObjectName(QString::fromUtf8(item.name));
                continue;
            }
            QAction *action = menu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(QString::fromUtf8(item.name));
            action->setShortcuts(item.shortcuts);
            *item.action = action;
        }
        return menu;
    };

    addMenu("mnuFile", "&File",
            {{&mnuFileNew, "mnuFileNew", "&New", {}},
             {&mnuFileOpen, "mnuFileOpen", "&Open...", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
             {&mnuFileSave, "mnuFileSave", "&Save", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
             {&mnuFileSaveAs, "mnuFileSaveAs", "Save &As...", {}},
             {&mnuExport, "mnuExport", "&Export...", {}},
             {nullptr, "mnuFSep1", nullptr, {}},
             {&mnuPrint, "mnuPrint", "Print", {QKeySequence(Qt::CTRL | Qt::Key_P)}},
             {nullptr, "mnuFSep2", nullptr, {}},
             // Ctrl+Q as well, the key that ends programs on this desktop.
             {&mnuFileExit, "mnuFileExit", "E&xit",
              {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)}}});
    // The menu named mnuEdit is captioned Insert; it is kept so undo and redo can be added to it
    // after it is built.
    QMenu *insert = addMenu(
        "mnuEdit", "&Insert",
        {{&mnuUpdate, "mnuUpdate", "&Add Log Entry...", {}},
         {&mnuClearLog, "mnuClearLog", "&Clear Log", {QKeySequence(Qt::Key_Delete)}}});
    // Undo and Redo name the change they act on ("&Undo Clear Log").
    insert->addSeparator()->setObjectName(QStringLiteral("mnuESep1"));
    mnuUndo = m_history.makeUndoAction(this);
    mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = m_history.makeRedoAction(this);
    mnuRedo->setObjectName(QStringLiteral("mnuRedo"));
    mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                           QKeySequence(Qt::CTRL | Qt::Key_Y)});
    insert->addActions({mnuUndo, mnuRedo});
    addMenu("mnuTools", "&Tools",
            {{&mnuTotal, "mnuTotal", "Total Times", {}},
             {&mnuReport, "mnuReport", "&Report...", {QKeySequence(Qt::CTRL | Qt::Key_R)}},
             {&mnuPublish, "mnuPublish", "&Publish to Calendar...", {}},
             {nullptr, "mnuTSep1", nullptr, {}},
             {&mnuEditEntry, "mnuEditEntry", "&Edit Entry...", {QKeySequence(Qt::CTRL | Qt::Key_E)}},
             {&mnuDeleteEntry, "mnuDeleteEntry", "&Delete Entry",
              {QKeySequence(Qt::SHIFT | Qt::Key_Delete)}}});
    addMenu("mnuOptions", "&Options",
            {{&mnuFont, "mnuFont", "&Font", {}},
             {&mnuSettings, "mnuSettings", "&Settings...", {}},
             {&mnuRestore, "mnuRestore", "Restore &Defaults", {}},
             {nullptr, "mnuOSep1", nullptr, {}},
             {&mnuShowDates, "mnuShowDates", "Show Dates", {}}});
    addMenu("mnuHelp", "&Help",
            {{&mnuQuickHelp, "mnuQuickHelp", "Quick Start", {}},
             // F1, the key for help on this desktop.
             {&mnuHelpReference, "mnuHelpReference", "Help Topics...",
              {QKeySequence(Qt::Key_F1)}},
             {&mnuWebHelp, "mnuWebHelp", "Support Web Site", {}},
             {&mnuAbout, "mnuAbout", "About Brindlewax", {}}});
}

// The list gets the requested font. The header takes that font's family with the point size and
// weight the font system actually resolved, so its captions match the row text. Layout runs again
// because the header's height follows its font.
void LogWindow::SetLogFont(const QString &name, double pointSize, bool bold)
{
    QFont font(name);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    List1->setFont(font);

    const QFontInfo resolved(List1->font());
    QFont header(List1->font().family());
    header.setStyleHint(QFont::TypeWriter);
    header.setPointSizeF(resolved.pointSizeF());
    header.setBold(resolved.bold());
    colStart->setFont(header);
    layOutList(frameGeometry().size());
}

void LogWindow::SetStartupFont()
{
    // The list keeps its current boldness, while the header is always regular weight.
    QFont list(QStringLiteral("Courier New"));
    list.setStyleHint(QFont::TypeWriter);
    list.setPointSize(10);
    list.setBold(List1->font().bold());
    List1->setFont(list);

    QFont header(QStringLiteral("Courier New"));
    header.setStyleHint(QFont::TypeWriter);
    header.setPointSize(10);
    colStart->setFont(header);
    layOutList(frameGeometry().size());
}

void LogWindow::RecordStartPlace()
{
    // The place is recorded as it stands now. The native window is then watched, so the first
    // change of frame margins records it again through FrameChanged.
    recordStartPlace(frameGeometry());
    // The window system keeps the normal state at least this size; the
    // frame does not change it, so the inner size is the same limit.
    setMinimumSize(size());
    m_frame = frameMargins();
    m_startPlacePending = true;
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
}

void LogWindow::recordStartPlace(const QRect &outer)
{
    Q_EMIT startPlaceRecorded(outer);
    // Also kept in twips, clamped by Twips::Clamp32.
    MinWidth = Twips::Clamp32(Twips::FromPixels(outer.width()));
    MinHeight = Twips::Clamp32(Twips::FromPixels(outer.height()));
}

QMargins LogWindow::frameMargins() const
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    // Outer 100,50 to 899,649 with inner 108,80 to 891,641 gives margins of 8, 30, 8 and 8.
    return {inner.left() - outer.left(), inner.top() - outer.top(),
            outer.right() - inner.right(), outer.bottom() - inner.bottom()};
}

void LogWindow::FrameChanged(const QRect &outer)
{
    // Only the first frame change after RecordStartPlace records the place; later ones only lay
    // out.
    if (m_startPlacePending) {
        recordStartPlace(outer);
        m_startPlacePending = false;
    }
    layOutList(outer.size());
}

// The frame is known once the window system has put the window in it, which
// shows as a move or an expose of the window.
bool LogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()
        && (event->type() == QEvent::Expose || event->type() == QEvent::Move)) {
        const QMargins frame = frameMargins();
        // Margins are compared, not positions, so a plain move with an unchanged frame does
        // nothing.
        if (frame != m_frame) {
            m_frame = frame;
            FrameChanged(frameGeometry());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void LogWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layOutList(frameGeometry().size());
}

void LogWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        layOutList(frameGeometry().size());
}

// The list fills the window less 700 twips of height and 100 of width beyond
// its own top and left, measured on the outer window. The header stands over
// it as wide as the list and as tall as its font needs; a font too tall for
// the designed top moves the list down.
void LogWindow::layOutList(QSize outer)
{
    // Skipped while minimized; the state change back runs it again through changeEvent.
    if (isMinimized())
        return;
    // The header is at least the designed list top tall and at least one line of its own font.
    const int top = qMax(Twips::ToPixels(ListTop), colStart->fontMetrics().height());
    // An outer width of 7200 twips gives a list 7200 - 1540 = 5660 wide; a height of 4680 with a
    // 240-twip top gives 4680 - 940 = 3740.
    const int width = int(Twips::FromPixels(outer.width())) - (ListLeft + 100);
    int height = int(Twips::FromPixels(outer.height())) - (int(Twips::FromPixels(top)) + 700);
    // The status line, while it shows, takes its height from the client area.
    if (m_status && !m_status->isHidden())
        height -= int(Twips::FromPixels(m_status->sizeHint().height()));
    // On a small window negative sizes become zero; the list keeps its left edge.
    List1->setGeometry(List1->x(), top, qMax(0, Twips::ToPixels(width)),
                       qMax(0, Twips::ToPixels(height)));
    colStart->setGeometry(List1->x(), 0, List1->width(), top);
}

void LogWindow::closeEvent(QCloseEvent *event)
{
    // A guard that returns false cancels the close and closed is not emitted; with no guard set
    // the window always closes.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT closed();
}

void LogWindow::ScrollToLastEntry()
{
    const int last = m_log.rowCount() - 1;
    if (last < 0)
        return;
    // Bringing the last row to the bottom pins the list, so later entries keep it at the end.
    List1->scrollTo(m_log.index(last), QAbstractItemView::PositionAtBottom);
    List1->clearSelection();
}

