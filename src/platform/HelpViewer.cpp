/*
 * Runs help commands against a help file and keeps one viewer window per file. Run reads the file
 * afresh and looks for an open viewer of the same absolute path among the top-level widgets. It
 * either hands that viewer the new document or builds a new one, then shows a topic or the topics
 * page and brings the window forward. Navigation goes through go, which records ids in m_history
 * with the cursor m_at. display renders one id into the page, and back and forward only move the
 * cursor. setHelp fills the contents tree and index from the document and prunes the history.
 */
#include "platform/HelpViewer.h"

#include "common/Public.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Item data role holding a topic's id; book items in the tree never get it, so they read back as
// an empty id.
constexpr int TopicIdRole = Qt::UserRole;

void tellUser(const QString &text)
{
    // Modal: blocks until the user dismisses it, over whichever window is active.
    QMessageBox box(QMessageBox::Warning, Public::AppTitle + QStringLiteral(" Help"), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

QString absolute(const QString &path)
{
    // Lets a relative and an absolute spelling of the same file match one viewer in find.
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

// Quit returns true whether or not a viewer was open, without reading the file. A ShowContext with
// an unknown number fails before any viewer is touched, so an open viewer keeps its old document.
bool HelpViewer::Run(const QString &path, int command, int context)
{
    // Looked up before loading, so Quit needs no readable file.
    HelpViewer *viewer = find(path);
    if (command == Quit) {
        if (viewer)
            viewer->close();
        return true;
    }

    // The file is read afresh each time, so the viewer never shows a help
    // file that has since changed or gone.
    QString error;
    std::optional<HelpDocument> help = HelpDocument::Load(path, error);
    if (!help) {
        tellUser(QStringLiteral("The help file cannot be opened:\n%1\n\n%2\n\nThe help file "
                                "belongs in the program's folder.")
                     .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    const HelpTopic *topic = command == ShowContext ? help->topicByContext(context) : nullptr;
    if (command == ShowContext && !topic) {
        tellUser(QStringLiteral("The help file %1 has no topic number %2.")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(context));
        return false;
    }
    // Only the id is kept, taken before the document is moved into the viewer, so nothing below
    // relies on the pointer into `help`.
    const QString topicId = topic ? topic->id : QString();

    // A reused viewer keeps its history; setHelp drops the ids the new file lacks.
    if (viewer)
        viewer->setHelp(std::move(*help));
    else
        viewer = new HelpViewer(path, std::move(*help));
    if (command == ShowContext) {
        viewer->showTopic(topicId);
        // Focus goes to the topic so the keyboard scrolls it; showContents puts focus on the tree
        // instead.
        viewer->page->setFocus();
    } else {
        viewer->showContents();
    }
    if (viewer->isMinimized())
        viewer->showNormal();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}

// Returns the first viewer whose path resolves to the same absolute file.
HelpViewer *HelpViewer::find(const QString &path)
{
    const QString wanted = absolute(path);
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *viewer = qobject_cast<HelpViewer *>(window);
        if (viewer && absolute(viewer->path()) == wanted)
            return viewer;
    }
    return nullptr;
}

HelpViewer::HelpViewer(const QString &path, HelpDocument help)
    : QWidget(nullptr, Qt::Window)
    , m_path(path)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // A closed viewer is deleted and so drops out of the top-level widgets that find scans.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(780, 560);

    btnContents = new QPushButton(QStringLiteral("&Contents"), this);
    btnContents->setObjectName(QStringLiteral("btnContents"));
    btnBack = new QPushButton(QStringLiteral("&Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setToolTip(QStringLiteral("The topic shown before (Alt+Left)"));
    btnForward = new QPushButton(QStringLiteral("&Forward"), this);
    btnForward->setObjectName(QStringLiteral("btnForward"));
    btnForward->setToolTip(QStringLiteral("The next topic again (Alt+Right)"));
    for (QPushButton *button : {btnContents, btnBack, btnForward})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnContents);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnForward);
    buttons->addStretch();

    contentsTree = new QTreeWidget;
    contentsTree->setObjectName(QStringLiteral("contentsTree"));
    contentsTree->setAccessibleName(QStringLiteral("Contents"));
    contentsTree->header()->hide();

    indexFilter = new QLineEdit;
    indexFilter->setObjectName(QStringLiteral("indexFilter"));
    indexFilter->setPlaceholderText(QStringLiteral("Type a word to find"));
    indexFilter->setAccessibleName(QStringLiteral("Index word"));
    indexList = new QListWidget;
    indexList->setObjectName(QStringLiteral("indexList"));
    indexList->setAccessibleName(QStringLiteral("Index"));
    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(indexFilter);
    indexLayout->addWidget(indexList);

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(contentsTree, QStringLiteral("Co&ntents"));
    tabs->addTab(indexPage, QStringLiteral("&Index"));

    page = new QTextBrowser;
    page->setObjectName(QStringLiteral("page"));
    page->setAccessibleName(QStringLiteral("Help topic"));
    // The browser follows no link itself; anchorClicked below routes "topic:" links through
    // showTopic and the history.
    page->setOpenLinks(false);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tabs);
    splitter->addWidget(page);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 530});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(btnContents, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(btnBack, &QPushButton::clicked, this, &HelpViewer::back);
    connect(btnForward, &QPushButton::clicked, this, &HelpViewer::forward);
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, this,
            &HelpViewer::back);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, this,
            &HelpViewer::forward);
    // Escape closes the window, which also deletes it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(page, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // For "topic:quick-start" the path is "quick-start"; links of any other scheme are
        // ignored.
        if (url.scheme() == QLatin1String("topic"))
            showTopic(url.path());
    });
    auto openTreeItem = [this](QTreeWidgetItem *item) {
        const QString id = item ? item->data(0, TopicIdRole).toString() : QString();
        // Books carry no id and are skipped; the topic already shown is not rendered again when a
        // click and an activation both arrive.
        if (!id.isEmpty() && id != currentTopicId())
            showTopic(id);
    };
    connect(contentsTree, &QTreeWidget::itemActivated, this, openTreeItem);
    connect(contentsTree, &QTreeWidget::itemClicked, this, openTreeItem);
    auto openIndexItem = [this](QListWidgetItem *item) {
        if (item)
            showTopic(item->data(TopicIdRole).toString());
    };
    connect(indexList, &QListWidget::itemActivated, this, openIndexItem);
    connect(indexList, &QListWidget::itemClicked, this, openIndexItem);
    connect(indexFilter, &QLineEdit::textChanged, this, &HelpViewer::filterIndex);
    // Return opens the first entry left visible, in sorted order; nothing happens when the filter
    // hides them all.
    connect(indexFilter, &QLineEdit::returnPressed, this, [this] {
        for (int i = 0; i < indexList->count(); ++i)
            if (!indexList->item(i)->isHidden()) {
                showTopic(indexList->item(i)->data(TopicIdRole).toString());
                return;
            }
    });

    // Last, because it fills the widgets built above.
    setHelp(std::move(help));
}

QString HelpViewer::currentTopicId() const
{
    // Before anything is shown m_at is -1, which gives the same empty id as the topics page.
    return m_at >= 0 ? m_history.at(m_at) : QString();
}

void HelpViewer::setHelp(HelpDocument help)
{
    m_help = std::move(help);
    setWindowTitle(m_help.title.isEmpty() ? QStringLiteral("Help") : m_help.title);

    contentsTree->clear();
    for (const HelpBook &book : std::as_const(m_help.contents)) {
        auto *bookItem = new QTreeWidgetItem(contentsTree, {book.title});
        // Ids naming no topic are left out of the tree.
        for (const QString &id : book.topicIds)
            if (const HelpTopic *topic = m_help.topicById(id)) {
                auto *item = new QTreeWidgetItem(bookItem, {topic->title});
                item->setData(0, TopicIdRole, id);
            }
    }
    contentsTree->expandAll();

    indexList->clear();
    for (const HelpTopic &topic : std::as_const(m_help.topics)) {
        auto *item = new QListWidgetItem(topic.title, indexList);
        item->setData(TopicIdRole, topic.id);
    }
    // Sorted by title, so Return in the filter opens the first match in that order.
    indexList->sortItems();
    // Reapplies the filter already typed to the new items.
    filterIndex(indexFilter->text());

    // Topics the new file no longer holds leave the history; the topics
    // page stays.
    m_history.removeIf(
        [this](const QString &id) { return !id.isEmpty() && !m_help.topicById(id); });
    // Example: history ["a","x","b"] at 1, and the new file lacks "x": it becomes ["a","b"] and
    // m_at stays min(1,1) = 1, so "b" shows. An emptied history gives -1 and a cleared page.
    m_at = qMin(m_at, m_history.size() - 1);
    if (m_at >= 0)
        display(m_history.at(m_at));
    else
        page->clear();
    updateButtons();
}

void HelpViewer::showTopic(const QString &id)
{
    // Unknown ids stop here, so go never records a page that display cannot render.
    if (!m_help.topicById(id))
        return;
    go(id);
}

void HelpViewer::showContents()
{
    tabs->setCurrentWidget(contentsTree);
    go(QString());
    contentsTree->setFocus();
}

void HelpViewer::go(const QString &id)
{
    // Example: history ["","a","b"] at 1 after Back; going to "c" truncates to ["","a"] and
    // appends, giving ["","a","c"] at 2, so "b" can no longer be reached by Forward. The current
    // id again only re-renders.
    if (m_at < 0 || id != currentTopicId()) {
        m_history.resize(m_at + 1);
        m_history.append(id);
        m_at = m_history.size() - 1;
    }
    display(id);
    updateButtons();
}

void HelpViewer::back()
{
    // Back and Forward move the cursor only; the history itself is never changed here.
    if (m_at <= 0)
        return;
    --m_at;
    display(m_history.at(m_at));
    updateButtons();
}

void HelpViewer::forward()
{
    if (m_at + 1 >= m_history.size())
        return;
    ++m_at;
    display(m_history.at(m_at));
    updateButtons();
}

void HelpViewer::display(const QString &id)
{
    // The empty id renders the topics page and clears the tree's selection.
    if (id.isEmpty()) {
        page->setHtml(m_help.contentsHtml());
        contentsTree->setCurrentItem(nullptr);
        return;
    }
    const HelpTopic *topic = m_help.topicById(id);
    if (!topic)
        return;
    page->setHtml(m_help.html(*topic));
    // The contents list follows the topic shown.
    for (QTreeWidgetItemIterator it(contentsTree); *it; ++it)
        if ((*it)->data(0, TopicIdRole).toString() == id) {
            contentsTree->setCurrentItem(*it);
            break;
        }
}

void HelpViewer::filterIndex(const QString &text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < indexList->count(); ++i) {
        QListWidgetItem *item = indexList->item(i);
        // Case-insensitive substring match on the title after trimming: "  quick" keeps "Quick
        // Start"; a blank filter shows every entry.
        item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
    }
}

void HelpViewer::updateButtons()
{
    // Back needs an entry before the cursor, Forward one after it.
    btnBack->setEnabled(m_at > 0);
    btnForward->setEnabled(m_at + 1 < m_history.size());
}
