#pragma once

#include "platform/HelpDocument.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

// The help viewer: a modeless window with the help file's contents list and
// index beside the topic shown, links between topics, Back and Forward. One
// viewer stands open per help file; asking again reuses it.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    // The help commands a program may give.
    static constexpr int ShowContext = 1; // the topic with the context number
    static constexpr int Quit = 2;        // close the viewer of the file
    static constexpr int Finder = 11;     // the topics window

    // Carries out a help command on the file at `path` (any other command
    // shows the topics window). Gives false after telling the user when the
    // file cannot be read or holds no topic with that context number.
    static bool Run(const QString &path, int command, int context);

    // The open viewer of the file, if any.
    static HelpViewer *find(const QString &path);

    HelpViewer(const QString &path, HelpDocument help);

    const QString &path() const { return m_path; }
    // The topic shown; empty while the topics page shows.
    QString currentTopicId() const;

    // Shows the topic and records it in the history.
    void showTopic(const QString &id);
    // The topics window: the contents list brought forward and, beside it,
    // the topics page listing every topic by its book. Recorded in the
    // history like a topic.
    void showContents();
    void back();
    void forward();

    QPushButton *btnContents = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnForward = nullptr;
    QTabWidget *tabs = nullptr;
    QTreeWidget *contentsTree = nullptr;
    QLineEdit *indexFilter = nullptr;
    QListWidget *indexList = nullptr;
    QTextBrowser *page = nullptr;

private:
    void setHelp(HelpDocument help);
    void go(const QString &id); // records and shows a topic or, for "", the topics page
    void display(const QString &id);
    void filterIndex(const QString &text);
    void updateButtons();

    QString m_path;
    HelpDocument m_help;
    QStringList m_history; // topic ids; "" for the topics page
    qsizetype m_at = -1;   // index of the page shown in m_history
};
