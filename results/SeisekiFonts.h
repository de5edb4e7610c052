#pragma once
#include <QFont>

// The font of the results windows: "ＭＳ Ｐゴシック" 12 pixels high, and its
// 15-pixel form for a window's heading.
inline QFont SeisekiWindowFont(int pixelSize = 12)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(pixelSize);
    return f;
}
