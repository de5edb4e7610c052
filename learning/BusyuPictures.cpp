// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/BusyuPictures.h"
#include "quiz/Picture.h"
#include "settings/Settings.h"
#include <QGuiApplication>

QPixmap TBusyuPictures::Picture(int busyu)
{
    const auto it = FCache.constFind(busyu);
    if (it != FCache.cend())
        return *it;
    QPixmap picture;
    if (busyu > 0) {
        const qreal ratio = FRatio > 0 ? FRatio : qGuiApp->devicePixelRatio();
        const TPicture read = LoadPicture(Settings.BusyuPath + QString::number(busyu) + QStringLiteral(".jpg"), ratio);
        picture = PictureInSquare(read.pixmap, FSize, ratio);
    }
    FCache.insert(busyu, picture);
    return picture;
}
