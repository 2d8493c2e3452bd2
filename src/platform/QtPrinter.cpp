#include "platform/QtPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

QtPrinter::QtPrinter()
    : m_device(std::make_shared<QPrinter>(QPrinter::HighResolution))
{
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
}

QtPrinter::~QtPrinter()
{
    // A document left open is still finished, so nothing printed is lost.
    if (m_painter && m_painter->isActive()) {
        putOnSheets();
        m_painter->end();
    }
}

void QtPrinter::SetFont(const QString &name, double pointSize)
{
    m_font.setFamily(name);
    if (pointSize > 0)
        m_font.setPointSizeF(pointSize);
    if (m_painter && m_painter->isActive())
        applyFont();
}

// Opens the document on the first text; false when the device refused.
bool QtPrinter::open()
{
    if (m_failed)
        return false;
    if (m_painter && m_painter->isActive())
        return true;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device.get())) {
        m_failed = true;
        return false;
    }
    applyFont();
    return true;
}

void QtPrinter::applyFont()
{
    // Metrics in the device's own pixels, so columns land where the glyphs do.
    m_deviceFont = QFont(m_font, m_device.get());
    const QFontMetricsF metrics(m_deviceFont, m_device.get());
    m_charWidth = metrics.horizontalAdvance(QLatin1Char('M'));
    m_lineHeight = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_linesPerPage = qMax(1, int(m_device->height() / m_lineHeight));
}

void QtPrinter::newLine()
{
    ++m_line;
    m_column = 1;
}

bool QtPrinter::pageChosen(int page) const
{
    if (m_device->printRange() != QPrinter::PageRange || m_device->fromPage() < 1)
        return true;
    return page >= m_device->fromPage() && page <= m_device->toPage();
}

void QtPrinter::drawRun(const QString &run)
{
    if (run.isEmpty() || !open())
        return;
    // The page turns only when there is something to put on the next one,
    // so a log that fills its last page exactly leaves no empty page.
    if (m_line >= m_linesPerPage) {
        ++m_page;
        m_line = 0;
    }
    if (pageChosen(m_page)) {
        if (m_pages.size() < size_t(m_page))
            m_pages.resize(size_t(m_page));
        const QPointF at((m_column - 1) * m_charWidth, m_line * m_lineHeight + m_ascent);
        m_pages[size_t(m_page - 1)].push_back({at, run, m_deviceFont});
    }
    m_column += int(run.size());
}

// A printer makes its own copies; a PDF file, or any output to a file, holds
// what is drawn, so the copies are drawn here.
int QtPrinter::copiesByHand() const
{
    const int copies = m_device->copyCount();
    if (copies > 1 && (!m_device->supportsMultipleCopies() || !m_device->outputFileName().isEmpty()))
        return copies;
    return 1;
}

// Draws the kept pages on the device's sheets: collated copies give the
// whole printout again and again (1 2 3 1 2 3), others each page that many
// times (1 1 2 2 3 3).
void QtPrinter::putOnSheets()
{
    if (m_pages.size() < size_t(m_page))
        m_pages.resize(size_t(m_page)); // a last page of empty lines too
    std::vector<int> chosen;
    for (int page = 1; page <= int(m_pages.size()); ++page)
        if (pageChosen(page))
            chosen.push_back(page);
    const int copies = copiesByHand();
    std::vector<int> sheets;
    if (m_device->collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            sheets.insert(sheets.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen)
            sheets.insert(sheets.end(), size_t(copies), page);
    }

    bool first = true;
    for (const int page : sheets) {
        if (!first)
            m_device->newPage();
        first = false;
        for (const Run &run : m_pages[size_t(page - 1)]) {
            if (m_painter->font() != run.font)
                m_painter->setFont(run.font);
            m_painter->drawText(run.at, run.text);
        }
    }
}

void QtPrinter::PrintAt(int column, const QString &text)
{
    column = qMax(1, column);
    if (column < m_column)
        newLine();
    m_column = column;

    QString run;
    const auto flush = [&] {
        drawRun(run);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t')) {
            flush();
            m_column = ((m_column - 1) / TabWidth + 1) * TabWidth + 1;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            flush();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            newLine();
            m_column = column;
        } else {
            run += c;
        }
    }
    flush();
}

void QtPrinter::EndLine()
{
    // Even a printout of empty lines comes out, as a blank page.
    open();
    newLine();
}

bool QtPrinter::EndDoc()
{
    bool ok = !m_failed;
    if (m_painter && m_painter->isActive()) {
        putOnSheets();
        ok = m_painter->end() && ok;
    }
    if (m_device->printerState() == QPrinter::Error || m_device->printerState() == QPrinter::Aborted)
        ok = false;
    m_painter.reset();
    m_failed = false;
    m_column = 1;
    m_line = 0;
    m_page = 1;
    m_pages.clear();
    return ok;
}
