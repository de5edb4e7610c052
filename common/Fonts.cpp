// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Fonts.h"
#include "common/ProgramFolder.h"
#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace {

QString familyName(std::u16string_view family)
{
    // Makes a copy, so the QString does not depend on the view's storage.
    return QStringView(family).toString();
}

} // namespace

QFont Font::Pixel(int pixels, const QString& family)
{
    QFont f(family);
    // A size in pixels, unlike one in points, does not change with the screen's logical
    // resolution.
    f.setPixelSize(pixels);
    return f;
}

QFont Font::Pixel(int pixels, std::u16string_view family)
{
    return Pixel(pixels, familyName(family));
}

QFont Font::Window()
{
    return Pixel(12);
}

// Large enough for a child to read a page of it.
QFont Font::Help()
{
    return Pixel(16);
}

void InstallFontSubstitutions()
{
    // The fonts a program folder carries (the Windows build's IPA fonts),
    // for this run only.
    const QDir shipped(ExecutableFolder() + QStringLiteral("fonts"));
    for (const QString& file : shipped.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(shipped.filePath(file));
    // Where the faces themselves are installed (Windows in Japanese) they
    // are found under these names; a Windows in another language knows
    // them by their English names.
    const QStringList mincho{QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"),
                             QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList gothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                             QStringLiteral("Noto Sans CJK JP")};
    QFont::insertSubstitutions(familyName(FontName::Mincho), mincho);
    QFont::insertSubstitutions(familyName(FontName::PMincho), QStringList{QStringLiteral("MS PMincho")} + mincho);
    QFont::insertSubstitutions(familyName(FontName::PGothic), QStringList{QStringLiteral("MS PGothic")} + gothic);
    // The fixed-pitch Gothic keeps its half-width digits and letters.
    QFont::insertSubstitutions(familyName(FontName::Gothic),
                               QStringList{QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"),
                                           QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(familyName(FontName::Tahoma), QStringList{QStringLiteral("DejaVu Sans")} + gothic);
}
