#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <limits>

// Window places and sizes are kept in twips, 1/1440 inch: 15 twips to a
// pixel at 96 dots per inch, the unit of the program's stored positions.
namespace Twips {

inline constexpr int PerPixel = 15;

constexpr int ToPixels(qint64 twips)
{
    return int(twips >= 0 ? (twips + PerPixel / 2) / PerPixel
                          : -((-twips + PerPixel / 2) / PerPixel));
}

constexpr qint64 FromPixels(qint64 pixels)
{
    return pixels * PerPixel;
}

// A control's place and size given in twips, in pixels.
inline QRect Rect(int left, int top, int width, int height)
{
    return {ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height)};
}

inline QSize Size(int width, int height)
{
    return {ToPixels(width), ToPixels(height)};
}

// A place or size in twips as a 32-bit number, clamped at the ends of its
// range (wide enough for any desktop: 143 million pixels).
constexpr int Clamp32(qint64 twips)
{
    constexpr qint64 low = std::numeric_limits<int>::min();
    constexpr qint64 high = std::numeric_limits<int>::max();
    return int(twips < low ? low : twips > high ? high : twips);
}

} // namespace Twips
