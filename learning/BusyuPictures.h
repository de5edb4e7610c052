// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QPixmap>

// The radical pictures the statistics show, read from BusyuPath through the
// program's one picture reader when first asked for and kept at one size
// (sharp on a scaled screen); a radical without a readable picture has none
// (a null pixmap). Pictures for paper are read at a ratio of their own (2:
// the double-size copies), whatever the screen's.
class TBusyuPictures {
public:
    explicit TBusyuPictures(int size = 24, qreal ratio = 0) : FSize(size), FRatio(ratio) {}
    QPixmap Picture(int busyu);
    int Size() const { return FSize; }

private:
    int FSize;
    qreal FRatio; // 0: the screen's
    QHash<int, QPixmap> FCache;
};
