#pragma once

#include "platform/Printer.h"

#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

// The printer on Qt's QPrinter, painted with QPainter. The document opens
// with the first text and closes with EndDoc. Columns are measured by the
// width of one character of the font, lines by its line spacing; a new page
// starts when the next line would not fit on the page. When the print dialog
// chose a range of pages, only those pages come out. The pages are kept until
// EndDoc, which puts them on the sheets: once, or as many times as the copies
// asked for where the device does not make copies itself (a PDF file),
// collated or page by page as the dialog chose.
class QtPrinter final : public Printer
{
public:
    QtPrinter();
    ~QtPrinter() override;
    QtPrinter(const QtPrinter &) = delete;
    QtPrinter &operator=(const QtPrinter &) = delete;

    // The device printed on; the print dialog chooses it.
    const std::shared_ptr<QPrinter> &device() const { return m_device; }

    void SetFont(const QString &name, double pointSize) override;
    void PrintAt(int column, const QString &text) override;
    void EndLine() override;
    bool EndDoc() override;

    static constexpr int TabWidth = 8; // columns between tab stops

private:
    // Text placed on a page, in device pixels, in the font it was given.
    struct Run
    {
        QPointF at;
        QString text;
        QFont font;
    };

    bool open();
    void applyFont();
    void newLine();
    void drawRun(const QString &run);
    bool pageChosen(int page) const;
    int copiesByHand() const;
    void putOnSheets();

    std::shared_ptr<QPrinter> m_device;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    QFont m_deviceFont;    // m_font as the device draws it
    bool m_failed = false; // the document could not be opened
    int m_column = 1;      // where the next character goes
    int m_line = 0;        // line on the current page, from 0
    int m_page = 1;        // page of the printout the line is on
    std::vector<std::vector<Run>> m_pages; // the chosen pages' texts, page 1 first
    double m_charWidth = 0; // device pixels
    double m_lineHeight = 0;
    double m_ascent = 0;
    int m_linesPerPage = 1;
};
