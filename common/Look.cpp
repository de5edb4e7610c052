/*
 * Builds fonts of a fixed pixel height and tells QFont which faces stand in for the named font
 * families. The font functions all end in the PixelFont that takes a QString. Fonts keep the
 * family name they were given; the substitutes come into play when Qt looks for a matching face.
 */
#include "common/Look.h"
#include <QStringList>

namespace {

QString familyName(std::u16string_view family)
{
    return QStringView(family).toString();
}

} // namespace

QFont PixelFont(int pixels, const QString& family)
{
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

QFont PixelFont(int pixels, std::u16string_view family)
{
    return PixelFont(pixels, familyName(family));
}

QFont WindowFont()
{
    return PixelFont(12);
}

QFont HelpFont()
{
    return PixelFont(11, FontName::Tahoma);
}

void InstallFontSubstitutions()
{
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"),
                             QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList gothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                             QStringLiteral("Noto Sans CJK JP")};
    // Both Mincho families share one list, so they resolve to the same substitute.
    QFont::insertSubstitutions(familyName(FontName::Mincho), mincho);
    QFont::insertSubstitutions(familyName(FontName::PMincho), mincho);
    QFont::insertSubstitutions(familyName(FontName::PGothic), gothic);
    QFont::insertSubstitutions(familyName(FontName::Gothic), gothic);
    QFont::insertSubstitutions(familyName(FontName::Tahoma), QStringList{QStringLiteral("DejaVu Sans")} + gothic);
}
