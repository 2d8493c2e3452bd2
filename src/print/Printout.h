#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What goes into a printed log.
struct PrintoutSource
{
    QString logTitle;             // the main window's title
    QString name, project, date;  // the three texts of the page title
    QStringList dates;            // one entry date per entry
    QStringList lines;            // one entry line per entry
    QString totals;               // the tab-aligned totals text, handed over unchanged
    bool printLogName = true;
    bool printTotals = true;
};

// One call on the printer.
struct PrinterStep
{
    enum class Kind { Font, Text, EndLine, EndDoc };
    Kind kind = Kind::EndLine;
    int column = 0;  // Text: where the text starts, 1 being the left margin
    QString text;    // Text: what is printed; Font: the font's name
    double size = 0; // Font: points
};

namespace Printout {

inline const QString FontName = QStringLiteral("Courier New");
inline constexpr double FontSize = 10;
inline constexpr int EntryColumn = 5;     // entries, totals and the page title's name
inline constexpr int DateColumn = 66;     // the page title's date
inline constexpr int CentreColumn = 38;   // a centred text is half its length left of here

// The column a text starts at to stand centred: 38 less half its length,
// halves going to the even column (25 and 23 characters both start at 26),
// never left of column 1.
int CentredColumn(const QString &text);

// The printer calls that print the log, in order: the font, the log title
// (when asked for), the page-title line, an empty line, every entry with its
// date shown only where it differs from the entry before, then an empty line
// and the totals (when asked for), and the end of the document.
QList<PrinterStep> Steps(const PrintoutSource &source);

// The printer calls that print lines of text in the printer font, each at
// the entries' column, and end the document.
QList<PrinterStep> TextSteps(const QStringList &lines);

} // namespace Printout
