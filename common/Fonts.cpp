#include "common/Fonts.h"
#include "common/FontNames.h"
#include <QFont>
#include <QStringList>

void InstallFontSubstitutions()
{
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"),
                             QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Sans CJK JP")};
    const QStringList gothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                             QStringLiteral("Noto Sans CJK JP")};
    QFont::insertSubstitutions(QStringView(FontName::Mincho).toString(), mincho);
    QFont::insertSubstitutions(QStringView(FontName::PMincho).toString(), mincho);
    QFont::insertSubstitutions(QStringView(FontName::PGothic).toString(), gothic);
    QFont::insertSubstitutions(QStringView(FontName::Gothic).toString(), gothic);
    QFont::insertSubstitutions(QStringView(FontName::Tahoma).toString(), QStringList{QStringLiteral("DejaVu Sans")} + gothic);
}
