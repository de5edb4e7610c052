// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/BusyuPictures.h"
#include "settings/Settings.h"
#include <QImage>

QPixmap TBusyuPictures::Picture(int busyu)
{
    const auto it = FCache.constFind(busyu);
    if (it != FCache.cend())
        return *it;
    QPixmap picture;
    const QImage image(Settings.BusyuPath + QString::number(busyu) + QStringLiteral(".jpg"));
    if (busyu > 0 && !image.isNull())
        picture = QPixmap::fromImage(
            image.scaled(FSize, FSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    FCache.insert(busyu, picture);
    return picture;
}
