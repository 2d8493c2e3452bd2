/*
 * Loads a plain-text help file and renders its topics as rich text. Load() reads the file with a
 * size limit and decodes it as UTF-8, or as Latin-1 when that fails. Parse() then sorts the lines
 * into a title, a contents list of books, and topics that keep their raw lines. html() renders a
 * topic's lines into paragraphs, bulleted lists, subheadings and fixed-pitch blocks on demand.
 * Links of the form [[id]] or [[id|words]] are resolved through topicById() and become "topic:"
 * anchors. contentsHtml() renders the books, and problems() checks the file for duplicate contexts
 * or ids, broken links, fences left open and contents entries naming no topic.
 */
#include "platform/HelpDocument.h"

#include "common/FileAccess.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace {

const QRegularExpression &linkPattern()
{
    // Group 1 is the id (no ']' or '|'), group 2 the optional words: "[[intro|the start]]" gives
    // "intro" and "the start", while "[[intro]]" gives only "intro".
    static const QRegularExpression pattern(QStringLiteral("\\[\\[([^\\]|]+)(?:\\|([^\\]]+))?\\]\\]"));
    return pattern;
}

// Escapes the text and turns its marks into rich text.
QString inlineHtml(const QString &text, const HelpDocument &file)
{
    QString out;
    qsizetype from = 0;
    auto plain = [](const QString &part) {
        // Non-greedy, so "**a** and **b**" gives two bold runs. It runs after escaping, which
        // leaves '*' as it is.
        static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
        QString escaped = part.toHtmlEscaped();
        escaped.replace(bold, QStringLiteral("<b>\\1</b>"));
        return escaped;
    };
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += plain(text.mid(from, m.capturedStart() - from));
        const QString id = m.captured(1).trimmed();
        const HelpTopic *target = file.topicById(id);
        // The words shown are the link's own words, else the target's title, else the bare id.
        const QString words = m.hasCaptured(2) ? m.captured(2) : (target ? target->title : id);
        // A link to a missing topic shows its words as plain text with no anchor.
        if (target)
            out += QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(id.toHtmlEscaped(), plain(words));
        else
            out += plain(words);
        from = m.capturedEnd();
    }
    // The text after the last link, or all of it when there is none.
    out += plain(text.mid(from));
    return out;
}

} // namespace

std::optional<HelpDocument> HelpDocument::Load(const QString &path, QString &error)
{
    // The help file is a few tens of kilobytes; anything far larger, or
    // anything that is no regular file, is not the program's help.
    constexpr qint64 MaxHelpBytes = 16 * 1024 * 1024;
    const FileAccess::ReadResult read = FileAccess::ReadRegular(path, MaxHelpBytes);
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    const QByteArray &bytes = read.bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Latin-1 maps every byte, so this fallback never fails; a file in another encoding just shows
    // wrong characters.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    HelpDocument help = Parse(text);
    // A file with no "@topic" line counts as no help, even if it has a title or contents.
    if (help.topics.isEmpty()) {
        error = QStringLiteral("The file holds no help topics.");
        return std::nullopt;
    }
    return help;
}

HelpDocument HelpDocument::Parse(const QString &text)
{
    HelpDocument help;
    enum class Section { Header, Contents, Topic } section = Section::Header;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    for (const QString &line : lines) {
        // Any line beginning with '#' is dropped before sections are considered, even inside a
        // topic's text or a fenced block.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("@title "))) {
            help.title = line.mid(7).trimmed();
        } else if (line.trimmed() == QLatin1String("@contents")) {
            section = Section::Contents;
        } else if (line.startsWith(QLatin1String("@topic "))) {
            section = Section::Topic;
            // "@topic 12 intro Getting Started" gives context 12, id "intro" and title "Getting
            // Started". A missing or non-numeric context becomes 0.
            const QStringList words = line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            HelpTopic topic;
            topic.context = words.value(0).toInt();
            topic.id = words.value(1);
            topic.title = words.mid(2).join(QLatin1Char(' '));
            help.topics.append(topic);
        } else if (section == Section::Contents) {
            const QString entry = line.trimmed();
            if (entry.startsWith(QLatin1String("= ")))
                help.contents.append({entry.mid(2).trimmed(), {}});
            else if (entry.startsWith(QLatin1String("- "))) {
                // An entry before any "= " line opens a book titled with help.title, which is
                // empty unless "@title" came earlier.
                if (help.contents.isEmpty())
                    help.contents.append({help.title, {}});
                help.contents.last().topicIds.append(entry.mid(2).trimmed());
            }
        } else if (section == Section::Topic) {
            // Topic lines are kept untrimmed, since html() needs leading spaces for list
            // continuations and fenced blocks. Lines in the header section that are no directive
            // are dropped.
            help.topics.last().lines.append(line);
        }
    }
    // Trailing blank lines are dropped so a topic does not end in empty paragraphs or block lines.
    for (HelpTopic &topic : help.topics) {
        while (!topic.lines.isEmpty() && topic.lines.last().trimmed().isEmpty())
            topic.lines.removeLast();
    }
    return help;
}

const HelpTopic *HelpDocument::topicByContext(int context) const
{
    // With duplicate contexts the first topic in the file wins; problems() reports the duplicate.
    for (const HelpTopic &topic : topics)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

const HelpTopic *HelpDocument::topicById(const QString &id) const
{
    for (const HelpTopic &topic : topics)
        if (topic.id == id)
            return &topic;
    return nullptr;
}

QString HelpDocument::html(const HelpTopic &topic) const
{
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(topic.title.toHtmlEscaped());
    QString paragraph;
    QStringList items;
    QStringList block;
    bool inBlock = false;
    auto endParagraph = [&] {
        if (!paragraph.isEmpty())
            out += QStringLiteral("<p>") + inlineHtml(paragraph, *this) + QStringLiteral("</p>\n");
        paragraph.clear();
    };
    auto endList = [&] {
        if (items.isEmpty())
            return;
        out += QStringLiteral("<ul>\n");
        for (const QString &item : std::as_const(items))
            out += QStringLiteral("<li>") + inlineHtml(item, *this) + QStringLiteral("</li>\n");
        out += QStringLiteral("</ul>\n");
        items.clear();
    };
    // The block's lines go out as written: no marks, no links, every space kept.
    auto endBlock = [&] {
        out += QStringLiteral("<pre>") + block.join(QLatin1Char('\n')).toHtmlEscaped()
               + QStringLiteral("</pre>\n");
        block.clear();
        inBlock = false;
    };
    for (const QString &raw : topic.lines) {
        const QString line = raw.trimmed();
        // The fence line is matched trimmed, so it may be indented. It opens a block after closing
        // any paragraph or list, and closes an open block.
        if (line == Fence) {
            if (inBlock) {
                endBlock();
            } else {
                endParagraph();
                endList();
                inBlock = true;
            }
        } else if (inBlock) {
            block.append(raw);
        } else if (line.isEmpty()) {
            endParagraph();
            endList();
        } else if (line.startsWith(QLatin1String("== "))) {
            endParagraph();
            endList();
            out += QStringLiteral("<h3>") + inlineHtml(line.mid(3), *this) + QStringLiteral("</h3>\n");
        } else if (line.startsWith(QLatin1String("* "))) {
            endParagraph();
            items.append(line.mid(2));
        } else if (!items.isEmpty() && raw.startsWith(QLatin1Char(' '))) {
            items.last() += QLatin1Char(' ') + line; // an indented line runs the item on
        } else {
            endList();
            // Consecutive lines join into one paragraph with single spaces until a blank line,
            // heading, bullet or fence.
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    if (inBlock)
        endBlock(); // a block left open runs to the topic's end
    endParagraph();
    endList();
    return out;
}

QString HelpDocument::contentsHtml() const
{
    QString out = QStringLiteral("<h2>Help Topics</h2>\n");
    for (const HelpBook &book : contents) {
        out += QStringLiteral("<h3>%1</h3>\n<ul>\n").arg(book.title.toHtmlEscaped());
        // Ids that name no topic are skipped here and listed by problems().
        for (const QString &id : book.topicIds)
            if (const HelpTopic *topic = topicById(id))
                out += QStringLiteral("<li><a href=\"topic:%1\">%2</a></li>\n")
                           .arg(id.toHtmlEscaped(), topic->title.toHtmlEscaped());
        out += QStringLiteral("</ul>\n");
    }
    return out;
}

QStringList HelpDocument::problems() const
{
    QStringList found;
    QSet<int> contexts;
    QSet<QString> ids;
    for (const HelpTopic &topic : topics) {
        // Each repeat after the first use is reported, so three topics sharing a context give two
        // messages.
        if (contexts.contains(topic.context))
            found << QStringLiteral("context %1 is used twice").arg(topic.context);
        if (ids.contains(topic.id))
            found << QStringLiteral("topic id %1 is used twice").arg(topic.id);
        contexts.insert(topic.context);
        ids.insert(topic.id);
        bool inBlock = false;
        for (const QString &line : topic.lines) {
            // The fence line flips the state before the skip, so an opening fence is skipped and a
            // closing fence is searched for links.
            if (line.trimmed() == Fence)
                inBlock = !inBlock;
            if (inBlock)
                continue; // a fixed-pitch block holds no links
            auto it = linkPattern().globalMatch(line);
            while (it.hasNext()) {
                const QString id = it.next().captured(1).trimmed();
                if (!topicById(id))
                    found << QStringLiteral("%1 links to missing topic %2").arg(topic.id, id);
            }
        }
        if (inBlock)
            found << QStringLiteral("%1 leaves a fixed-pitch block open").arg(topic.id);
    }
    // Contents entries are checked once per entry, so an id listed twice and missing is reported
    // twice.
    for (const HelpBook &book : contents)
        for (const QString &id : book.topicIds)
            if (!topicById(id))
                found << QStringLiteral("contents list missing topic %1").arg(id);
    return found;
}
