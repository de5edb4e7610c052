// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QPixmap>

// The radical pictures the statistics show, read from BusyuPath through the
// program's one picture reader when first asked for and kept at one size
// (sharp on a scaled screen); a radical without a readable picture has none
// (a null pixmap).
class TBusyuPictures {
public:
    explicit TBusyuPictures(int size = 24) : FSize(size) {}
    QPixmap Picture(int busyu);
    int Size() const { return FSize; }

private:
    int FSize;
    QHash<int, QPixmap> FCache;
};
