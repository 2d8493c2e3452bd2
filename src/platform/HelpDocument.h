#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One page of help.
struct HelpTopic
{
    int context = 0;   // the number a program asks for this topic by
    QString id;        // the name other topics link to it by
    QString title;
    QStringList lines; // the body as written in the file
};

// A heading of the contents list and the topics listed under it.
struct HelpBook
{
    QString title;
    QStringList topicIds;
};

// The program's help file: plain UTF-8 text made of a header, a contents
// list and topics.
//
//   # a comment line (anywhere)
//   @title Brindlewax Help
//   @contents
//   = Getting started                  a book of the contents list
//   - quick-start                      a topic listed in the book
//   @topic 1 quick-start Quick Start   context number, id, title
//   Body text. Blank lines part paragraphs; "== " starts a subheading;
//   "* " a list item; **bold**; [[id]] or [[id|words]] links to a topic.
//   ```                                a fence line: the lines up to the
//     05-07-26 09:05 09:12    8 DESIGN   next fence show as written, in a
//   ```                                fixed-pitch font, spaces kept (a
//                                      "#" line is still a comment)
class HelpDocument
{
public:
    // Reads and parses the file. On failure gives nothing and sets `error`
    // to the reason, written for the user.
    static std::optional<HelpDocument> Load(const QString &path, QString &error);
    static HelpDocument Parse(const QString &text);

    QString title;
    QList<HelpTopic> topics;
    QList<HelpBook> contents;

    const HelpTopic *topicByContext(int context) const;
    const HelpTopic *topicById(const QString &id) const;

    // The line that opens and closes a fixed-pitch block.
    static inline const QString Fence = QStringLiteral("```");

    // The topic as rich text; links point at "topic:ID".
    QString html(const HelpTopic &topic) const;

    // The topics window's page: the contents list, each topic a link.
    QString contentsHtml() const;

    // Links and contents entries that name no topic, repeated context
    // numbers or ids, and a fixed-pitch block left open at a topic's end:
    // mistakes of the file's writer, shown as plain text.
    QStringList problems() const;
};
