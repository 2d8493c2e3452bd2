#include "recovery/RecordText.h"

#include <QStringEncoder>

namespace RecordText {

namespace {

bool needsEscape(QStringView field)
{
    for (const QChar c : field) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'\t' || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

QString escaped(QStringView field)
{
    QString out;
    out.reserve(field.size() + 8);
    for (const QChar c : field) {
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        default: out += c; break;
        }
    }
    return out;
}

std::optional<QString> unescaped(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text.at(i).unicode()) {
        case u'\\': out += QLatin1Char('\\'); break;
        case u't': out += QLatin1Char('\t'); break;
        case u'r': out += QLatin1Char('\r'); break;
        case u'n': out += QLatin1Char('\n'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

void AppendField(QByteArray &out, QStringView field)
{
    out += '\t';
    if (needsEscape(field)) {
        out += escaped(field).toUtf8();
        return;
    }
    // Encoded straight into the record: up to three bytes a UTF-16 unit.
    const qsizetype used = out.size();
    out.resize(used + field.size() * 3);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char *end = utf8.appendToBuffer(out.data() + used, field);
    out.truncate(end - out.constData());
}

QByteArray Line(const char *keyword, std::initializer_list<QStringView> fields)
{
    QByteArray out(keyword);
    for (const QStringView field : fields)
        AppendField(out, field);
    out += '\n';
    return out;
}

std::optional<QStringList> Fields(QByteArrayView line)
{
    QStringList fields;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = line.indexOf('\t', start);
        const qsizetype end = tab < 0 ? line.size() : tab;
        const std::optional<QString> field = unescaped(line.sliced(start, end - start));
        if (!field)
            return std::nullopt;
        fields.append(*field);
        if (tab < 0)
            return fields;
        start = tab + 1;
    }
}

void ForEachLine(QByteArrayView bytes, const std::function<bool(QByteArrayView line)> &take)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            return;
        if (!take(bytes.sliced(start, end - start)))
            return;
        start = end + 1;
    }
}

} // namespace RecordText
