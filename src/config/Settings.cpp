/*
 * Builds and runs the modal settings dialog. The constructor lays out three tabbed panels in twips
 * through place and label, wires the buttons, the task name boxes and two dialog-wide shortcuts,
 * then enables only the current tab's panel. ShowModal fills every control from the print, timing
 * and config commands and the preferences through loadValues, then centres and runs the dialog.
 * cmdApply_Click copies the controls back, writing the idle limit only when it has changed, and
 * emits preferencesApplied. OK applies and then accepts; Cancel only rejects, so values already
 * applied stay in effect.
 */
#include "config/Settings.h"

#include "common/Public.h"
#include "common/Twips.h"
#include "config/ConfigCommands.h"
#include "config/PreferenceKeys.h"
#include "config/TaskNames.h"
#include "platform/IdleSource.h"
#include "platform/Preferences.h"
#include "print/PrintCommands.h"
#include "timing/TimingCommands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QValidator>
#include <QWindow>

namespace {

// Places a control at its place and size, given in twips.
template <typename W>
W *place(W *w, const char *name, int left, int top, int width, int height)
{
    // Sets the object name and the geometry, then returns the same pointer with its own type, so
    // callers can assign it straight to a typed member.
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(Twips::Rect(left, top, width, height));
    return w;
}

QLabel *label(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, parent);
    // Plain text, so a label's text is never read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(Twips::Rect(left, top, width, height));
    return l;
}

// A task name box refuses a character a task name cannot hold, typed or
// pasted, rather than taking the text without it.
class TaskNameValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Text is Acceptable only when filtering leaves it unchanged. Invalid makes the line edit
        // refuse the whole edit, so typing "-" after "ab" leaves "ab". Intermediate is never
        // returned.
        return TaskNames::Filtered(input) == input ? Acceptable : Invalid;
    }
};

QLineEdit *textBox(QWidget *parent, const char *name, int maxLength, int left, int top,
                   int width, int height)
{
    auto *box = place(new QLineEdit(parent), name, left, top, width, height);
    // The length cap applies to typed and pasted text alike.
    box->setMaxLength(maxLength);
    return box;
}

} // namespace

// The dialog has no Qt parent. It is kept above the main window through the transient parent that
// ShowModal sets, not through ownership.
Settings::Settings(ConfigCommands &config, PrintCommands &print, TimingCommands &timing,
                   Preferences &preferences, IdleSource &idleSource, const QWidget &mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint)
    , m_config(config)
    , m_print(print)
    , m_timing(timing)
    , m_preferences(preferences)
    , m_idleSource(idleSource)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Settings"));
    // The platform name is read once, here; loadValues compares it with "wayland" each time the
    // dialog opens.
    WindowSystem = QGuiApplication::platformName();
    setWindowTitle(QStringLiteral("Settings"));
    // The dialog has a fixed size, because every control sits at a fixed twips position.
    setFixedSize(Twips::Size(4575, 5775));

    tbsOptions = place(new QTabWidget(this), "tbsOptions", 105, 120, 4335, 4965);
    const struct
    {
        const char *caption, *key, *toolTip;
    } tabs[] = {{"Print Setup", "Group1", "Set Print options and Title fields"},
                {"Task Names", "Group2", "Set Names for Task buttons"},
                {"Preferences", "Group3", "Set user preferences"}};
    // Panels are created without a parent; addTab takes them into the tab widget. Each tab's data
    // holds its key.
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QWidget;
        panel->setObjectName(QStringLiteral("picOptions(%1)").arg(i));
        picOptions[size_t(i)] = panel;
        tbsOptions->addTab(panel, QString::fromUtf8(tabs[i].caption));
        tbsOptions->setTabToolTip(i, QString::fromUtf8(tabs[i].toolTip));
        tbsOptions->tabBar()->setTabData(i, QString::fromUtf8(tabs[i].key));
    }
    // The panels must be built before the connections below: the loop over tPhaseName would
    // otherwise connect null pointers.
    buildPrintSetup(picOptions[0]);
    buildTaskNames(picOptions[1]);
    buildPreferences(picOptions[2]);

    cmdOK = place(new QPushButton(QStringLiteral("&OK"), this), "cmdOK", 720, 5280, 1095, 375);
    cmdCancel = place(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel", 2040, 5280,
                      1095, 375);
    cmdApply = place(new QPushButton(QStringLiteral("&Apply"), this), "cmdApply", 3360, 5280,
                     1095, 375);
    // The dialog has no default button: Enter in a text box does nothing.
    for (QPushButton *button : {cmdOK, cmdCancel, cmdApply})
        button->setAutoDefault(false);

    connect(tbsOptions, &QTabWidget::currentChanged, this, &Settings::tbsOptions_Click);
    connect(cmdOK, &QPushButton::clicked, this, &Settings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Settings::cmdCancel_Click);
    connect(cmdApply, &QPushButton::clicked, this, &Settings::cmdApply_Click);
    // Each lambda captures its own index, so tPhaseName_Change knows which of the ten boxes
    // changed.
    for (int i = 0; i < TaskCount; ++i)
        connect(tPhaseName[size_t(i)], &QLineEdit::textChanged, this,
                [this, i] { tPhaseName_Change(i); });

    // Keys seen by the whole dialog, wherever the focus is: Ctrl+Tab steps
    // through the tabs, Esc applies (and keeps the dialog open).
    auto *nextTabKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTabKey, &QShortcut::activated, this, &Settings::nextTab);
    auto *applyKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(applyKey, &QShortcut::activated, cmdApply, &QPushButton::click);

    // Called once by hand because the initial tab raises no currentChanged; without this call all
    // three panels would stay enabled.
    tbsOptions_Click();
}

Settings::~Settings() = default;

// Coordinates inside a panel are twips from the panel's corner.
void Settings::buildPrintSetup(QWidget *panel)
{
    fraSample1 = place(new QGroupBox(QStringLiteral("Page Title "), panel), "fraSample1", 105,
                       75, 3990, 2280);
    QLabel *nameLabel = label(fraSample1, QStringLiteral("Name"), 180, 300, 1500, 240);
    // Name and project take 25 characters; the date box takes 10.
    txtName = textBox(fraSample1, "txtName", 25, 180, 540, 3600, 315);
    nameLabel->setBuddy(txtName);
    QLabel *projectLabel = label(fraSample1, QStringLiteral("Project"), 180, 900, 1500, 240);
    txtProject = textBox(fraSample1, "txtProject", 25, 180, 1140, 3600, 315);
    projectLabel->setBuddy(txtProject);
    QLabel *dateLabel = label(fraSample1, QStringLiteral("Date"), 180, 1500, 1500, 240);
    txtDate = textBox(fraSample1, "txtDate", 10, 180, 1740, 1500, 315);
    dateLabel->setBuddy(txtDate);

    fraPrintOptions = place(new QGroupBox(QStringLiteral("Options"), panel), "fraPrintOptions",
                            105, 2475, 3990, 1095);
    chkPrtFilename = place(new QCheckBox(QStringLiteral("Print log filename in title"),
                                         fraPrintOptions),
                           "chkPrtFilename", 180, 330, 3600, 285);
    chkPrtTotals = place(new QCheckBox(QStringLiteral("Print total time on tasks"),
                                       fraPrintOptions),
                         "chkPrtTotals", 180, 675, 3600, 285);
}

void Settings::buildTaskNames(QWidget *panel)
{
    fraSample2 = place(new QGroupBox(QStringLiteral("Task Names"), panel), "fraSample2", 105, 75,
                       3990, 3495);
    for (int i = 0; i < TaskCount; ++i) {
        // The boxes are stacked 240 twips apart, so box 0 sits at 480 and box 9 at 2640.
        QLineEdit *box = textBox(fraSample2, "tPhaseName", TaskNames::MaxLength, 480,
                                 480 + 240 * i, 1455, 285);
        box->setObjectName(QStringLiteral("tPhaseName(%1)").arg(i));
        box->setAccessibleName(QStringLiteral("Task %1 name").arg(i + 1));
        // The validator refuses typed and pasted characters. tPhaseName_Change also filters any
        // text that arrives through textChanged, which includes text set by code.
        box->setValidator(new TaskNameValidator(box));
        box->setToolTip(TaskNames::Allowed);
        tPhaseName[size_t(i)] = box;
    }
    auto *explain = label(fraSample2,
                          QStringLiteral("Enter your desired task names.       An ampersand "
                                         "designates the next character as a shortcut key."),
                          2160, 480, 1650, 1680);
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(fraSample2, QStringLiteral("(9 characters max)"), 480, 2970, 3000, 240);
}

void Settings::buildPreferences(QWidget *panel)
{
    fraSample3 = place(new QGroupBox(QStringLiteral("Always on Top"), panel), "fraSample3", 105,
                       75, 3990, 2400);
    chkAlwaysOnTop = place(new QCheckBox(QStringLiteral("Timer Display always on top"),
                                         fraSample3),
                           "chkAlwaysOnTop", 180, 300, 3600, 285);
    auto *explain = label(
        fraSample3,
        QStringLiteral("This setting causes the Timer Display window to always appear on top of "
                       "other windows.  When checked the Timer Display (not the time log) will "
                       "always be visible as you work in other windows. This setting may also be "
                       "toggled in the Timer Display window itself by pressing Ctrl-T."),
        180, 600, 3700, 1740);
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Uses the same panel, so the away group sits below the always-on-top group on the Preferences
    // tab.
    buildAway(panel);
}

void Settings::buildAway(QWidget *panel)
{
    fraAway = place(new QGroupBox(QStringLiteral("Away from the Desk"), panel), "fraAway", 105,
                    2520, 3990, 1980);
    QLabel *limitLabel = label(fraAway, QStringLiteral("Ask when away for"), 180, 345, 1920, 240);
    spnIdleMinutes = place(new QSpinBox(fraAway), "spnIdleMinutes", 2160, 300, 900, 315);
    // The minimum, 0, is shown as "Never" by the special value text below.
    spnIdleMinutes->setRange(0, PreferenceKeys::LongestIdleMinutes);
    spnIdleMinutes->setSpecialValueText(QStringLiteral("Never"));
    spnIdleMinutes->setAccessibleName(QStringLiteral("Minutes without input that count as away"));
    limitLabel->setBuddy(spnIdleMinutes);
    label(fraAway, QStringLiteral("min."), 3120, 345, 660, 240);
    chkTrayIcon = place(new QCheckBox(QStringLiteral("Show an icon in the tray"), fraAway),
                        "chkTrayIcon", 180, 660, 3600, 285);
    // Says, on a desktop that cannot tell idle time, why the limit is unusable;
    // its tooltip gives the whole reason.
    lblIdleReason = place(new QLabel(fraAway), "lblIdleReason", 180, 975, 3700, 240);
    lblIdleReason->setTextFormat(Qt::PlainText);
    QFont small = lblIdleReason->font();
    // The font is 85% of the inherited size: 10 pt becomes 8.5 pt.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblIdleReason->setFont(small);
    chkTrayIcon->setToolTip(QStringLiteral(
        "The icon shows the task being timed and its time, and its menu starts, switches and "
        "stops tasks"));
    // buildReminders places its controls in fraAway, so it has to run after fraAway exists.
    buildReminders();
}

// Below the tray icon, in the same group: each reminder's minutes, 0 off.
void Settings::buildReminders()
{
    QLabel *untimedLabel =
        label(fraAway, QStringLiteral("Nothing timed for"), 180, 1305, 1920, 240);
    spnRemindUntimed = place(new QSpinBox(fraAway), "spnRemindUntimed", 2160, 1260, 900, 315);
    spnRemindUntimed->setRange(0, PreferenceKeys::LongestRemindUntimedMinutes);
    spnRemindUntimed->setSpecialValueText(QStringLiteral("Never"));
    spnRemindUntimed->setAccessibleName(
        QStringLiteral("Minutes of work with nothing timed before a reminder"));
    spnRemindUntimed->setToolTip(QStringLiteral(
        "Minutes of keyboard or mouse use with no task timed before a notification says so; "
        "0 never reminds"));
    untimedLabel->setBuddy(spnRemindUntimed);
    label(fraAway, QStringLiteral("min."), 3120, 1305, 660, 240);
    QLabel *timingLabel =
        label(fraAway, QStringLiteral("One task timed for"), 180, 1665, 1920, 240);
    spnRemindTiming = place(new QSpinBox(fraAway), "spnRemindTiming", 2160, 1620, 900, 315);
    spnRemindTiming->setRange(0, PreferenceKeys::LongestRemindTimingMinutes);
    spnRemindTiming->setSpecialValueText(QStringLiteral("Never"));
    spnRemindTiming->setAccessibleName(
        QStringLiteral("Minutes of one timing before a reminder"));
    spnRemindTiming->setToolTip(QStringLiteral(
        "Minutes of one timing before a notification says how long it has run, and again at "
        "each multiple; 0 never reminds"));
    timingLabel->setBuddy(spnRemindTiming);
    label(fraAway, QStringLiteral("min."), 3120, 1665, 660, 240);
}

void Settings::ShowModal()
{
    // Values are loaded on every opening, so controls changed and then cancelled show the
    // program's values again.
    loadValues();
    // A dialog of the main window: kept above it and out of the taskbar.
    winId();
    // The winId() call just before creates the native window, so windowHandle() has one to return.
    if (QWindow *handle = windowHandle())
        handle->setTransientParent(m_mainWindow.windowHandle());
    QScreen *screen = m_mainWindow.screen();
    const QRect area = screen ? screen->geometry() : QRect();
    const QSize outer = frameGeometry().size();
    // The frame size includes the title bar, so the whole window is centred. A 1920-wide screen
    // and a 320-wide frame give x = 800.
    move(area.left() + (area.width() - outer.width()) / 2,
         area.top() + (area.height() - outer.height()) / 2);
    // Blocks until accept or reject closes the dialog.
    exec();
}

void Settings::loadValues()
{
    txtName->setText(m_print.PageTitle.Name);
    txtProject->setText(m_print.PageTitle.Project);
    txtDate->setText(m_print.PageTitle.Date);
    chkAlwaysOnTop->setChecked(m_timing.AlwaysOnTop);
    // A Wayland desktop keeps no window above the others at a program's
    // asking; the choice stays as it was, for a session on X11.
    const bool keptAbove = WindowSystem != QLatin1String("wayland");
    chkAlwaysOnTop->setEnabled(keptAbove);
    chkAlwaysOnTop->setToolTip(keptAbove ? QString() : NoOnTopText);
    // The print options are held as ints; any nonzero value ticks the box.
    chkPrtFilename->setChecked(m_print.PrtLogName != 0);
    chkPrtTotals->setChecked(m_print.PrtTotals != 0);
    const QStringList &captions = m_config.TaskCaptions();
    for (int i = 0; i < TaskCount; ++i)
        tPhaseName[size_t(i)]->setText(captions.value(i));

    spnIdleMinutes->setValue(PreferenceKeys::IdleLimitMinutes(m_preferences));
    // Remembers the rounded value shown. A stored 2.5 shows as 3, and Apply compares against this
    // 3, not against 2.5.
    m_shownLimit = spnIdleMinutes->value();
    // A desktop that cannot tell how long it has had no input leaves the
    // limit unusable, and says why.
    const QString reason = m_idleSource.UnavailableReason();
    // With a reason, the box is disabled and its tooltip is the reason itself, in place of the
    // usual explanation.
    spnIdleMinutes->setEnabled(reason.isEmpty());
    spnIdleMinutes->setToolTip(reason.isEmpty()
                                   ? QStringLiteral("Minutes without keyboard or mouse input, "
                                                    "while timing, that count as time away; "
                                                    "0 never asks")
                                   : reason);
    lblIdleReason->setText(reason.isEmpty() ? QString()
                                            : QStringLiteral("Not available on this desktop"));
    lblIdleReason->setToolTip(reason);
    chkTrayIcon->setChecked(PreferenceKeys::TrayIconShown(m_preferences));
    // The spin boxes keep a value kept by other means within their range.
    spnRemindUntimed->setValue(m_preferences
                                   .value(PreferenceKeys::RemindUntimedMinutes,
                                          PreferenceKeys::DefaultRemindUntimedMinutes)
                                   .toInt());
    spnRemindTiming->setValue(m_preferences
                                  .value(PreferenceKeys::RemindTimingMinutes,
                                         PreferenceKeys::DefaultRemindTimingMinutes)
                                  .toInt());
}

// Only the selected tab's panel takes input.
void Settings::tbsOptions_Click()
{
    // Runs on every tab change, and once from the constructor.
    for (int i = 0; i < int(picOptions.size()); ++i)
        picOptions[size_t(i)]->setEnabled(i == tbsOptions->currentIndex());
}

void Settings::nextTab()
{
    // Wraps around: from the last tab, index 2, it goes to 0.
    tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count());
}

void Settings::tPhaseName_Change(int index)
{
    QLineEdit *box = tPhaseName[size_t(index)];
    const QString text = box->text();
    const QString kept = TaskNames::Filtered(text);
    if (kept == text)
        return;
    // The caret stays after the last character kept before it.
    const int caret = int(TaskNames::Filtered(text.left(box->cursorPosition())).size());
    box->setText(kept);
    box->setCursorPosition(caret);
}

void Settings::cmdApply_Click()
{
    // Each text is one line of the configuration file.
    m_print.PageTitle = {Public::OneLine(txtName->text()), Public::OneLine(txtProject->text()),
                         Public::OneLine(txtDate->text())};
    m_timing.AlwaysOnTop = chkAlwaysOnTop->isChecked();
    m_print.PrtLogName = chkPrtFilename->isChecked() ? 1 : 0;
    m_print.PrtTotals = chkPrtTotals->isChecked() ? 1 : 0;
    QStringList captions;
    for (int i = 0; i < TaskCount; ++i)
        captions << tPhaseName[size_t(i)]->text();
    m_config.SetTaskCaptions(captions);
    // A limit kept by other means in parts of a minute stays unless changed.
    if (spnIdleMinutes->isEnabled() && spnIdleMinutes->value() != m_shownLimit)
        m_preferences.setValue(PreferenceKeys::IdleMinutes, spnIdleMinutes->value());
    // The tray and reminder values are written on every Apply, changed or not.
    m_preferences.setValue(PreferenceKeys::TrayIcon, chkTrayIcon->isChecked());
    m_preferences.setValue(PreferenceKeys::RemindUntimedMinutes, spnRemindUntimed->value());
    m_preferences.setValue(PreferenceKeys::RemindTimingMinutes, spnRemindTiming->value());
    // Emitted after all the preferences are written, so listeners read the new values.
    Q_EMIT preferencesApplied();
}

void Settings::cmdOK_Click()
{
    // Applies first; accept() then ends exec() in ShowModal.
    cmdApply_Click();
    accept();
}

void Settings::cmdCancel_Click()
{
    // Only closes the dialog; anything applied earlier through Apply stays.
    reject();
}
