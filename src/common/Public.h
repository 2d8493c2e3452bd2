#pragma once

#include <QDate>
#include <QString>

// Text helpers shared by every part of the program that makes or reads log
// entries. All of them are pure functions of their arguments.
namespace Public {

inline constexpr int LabelWidth = 9;      // characters of a task label
inline constexpr int HeadWidth = 27;      // fixed columns of an entry line
inline constexpr int CommentWidth = 40;   // characters kept of a comment
inline const QString AppTitle = QStringLiteral("Brindlewax");
inline const QString TitlePrefix = QStringLiteral("Brindlewax - ");
inline const QString UntitledName = QStringLiteral("Untitled");

// The text with each line break and other control character (CR, LF, tab,
// NUL, the C1 controls, the line and paragraph separators) replaced by a
// space, so it stays on one line of a log or configuration file.
QString OneLine(const QString &text);

// The text with every "&" removed ("A&&B" gives "AB").
QString StripAmpersands(const QString &text);

// The nine-character, upper-case task label of a button caption:
// "&Design" gives "DESIGN   ". The caption is upper-cased, then cut or
// padded to nine characters; a character of two UTF-16 halves that would be
// cut in two is left out and its place padded.
QString TaskLabel(const QString &caption);

// The log name held in a main-window title: the title without its first
// 13 characters ("Brindlewax - ").
QString CurrentLogName(const QString &windowTitle);

// The number value of a text: blanks anywhere are skipped, then an optional
// sign, digits, a decimal point and an exponent (E or D) are read, or a
// hexadecimal (&H) or octal (&O) number; reading stops at the first other
// character, and a text without digits is 0. A value beyond the range
// saturates: &H and &O numbers at the largest 64-bit integer, decimals at
// the largest double (a decimal too small to hold reads 0).
double NumberValue(const QString &text);

// True when the whole text (outer blanks aside) reads as one number, the way
// an answer typed into an input box is checked.
bool IsNumeric(const QString &text);

// Rounds to the nearest whole number, halves to the even neighbour. A value
// beyond the 64-bit range gives its nearest end; not-a-number gives 0.
qint64 RoundHalfEven(double value);

// A number as the program writes it: plain decimal, a leading minus sign when
// negative, decimals kept for a fraction (-2.5), none for a whole number.
QString NumberText(double value);

// The text placed at the right of a four-character field, spaces on the left;
// a longer text is kept whole.
QString RightAlign4(const QString &text);

// The characters of the text fill the places of "@@:@@" from the right;
// empty places become spaces ("930" gives " 9:30").
QString LayIntoClock(const QString &text);

// The entry date "mm-dd-yy" of a day.
QString EntryDate(const QDate &date);

} // namespace Public
