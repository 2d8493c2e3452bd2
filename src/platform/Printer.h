#pragma once

#include <QString>

// The printer: text placed at character columns of the printer font, line by
// line, page after page. Column 1 is the left edge of the printable area;
// a column is the width of one character of the font.
class Printer
{
public:
    virtual ~Printer() = default;

    // The font of the text printed from here on (points).
    virtual void SetFont(const QString &name, double pointSize) = 0;

    // Prints the text starting at the column. A column the print position
    // has already passed is reached on the next line. A tab inside the text
    // moves on to the next tab stop (every 8 columns: 9, 17, 25...); a CR, a
    // CR LF or a LF continues on the next line at the column the text
    // started at.
    virtual void PrintAt(int column, const QString &text) = 0;

    // Ends the line: the next text goes to the line below. A full page goes
    // on to a new one.
    virtual void EndLine() = 0;

    // Ends the document and sends its pages to the printer. False when the
    // printer could not be opened or did not take the pages.
    virtual bool EndDoc() = 0;
};
