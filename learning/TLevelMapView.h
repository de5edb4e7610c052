// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "learning/LevelMapPainting.h"
#include <QWidget>

class TBusyuPictures;

// The tiles of 「級の地図」 on the screen: the cells laid out for the
// widget's width and painted as on paper, the tile the keyboard is on
// framed. The arrow keys move between the tiles (left and right along the
// map, up and down to the nearest tile of the line above or below), Home
// and End to the first and the last; Enter, Space and a click choose the
// tile.
class TLevelMapView final : public QWidget {
    Q_OBJECT
public:
    TLevelMapView(TBusyuPictures& pictures, QWidget* parent = nullptr);

    // A map of as many tiles as the one before (the same level counted
    // again) keeps the tile the keyboard is on; another starts at the first.
    void SetMap(TLevelMap map, const QString& family);
    const TLevelMap& Map() const { return FMap; }
    const TMapLayout& Layout() const { return FLayout; }

    // The tile the keyboard is on (its place in the map's order), and the
    // kanji there; -1 and empty for a map without any.
    int Current() const { return FCurrent; }
    void SetCurrent(int tile);
    const TMapTile* CurrentTile() const;
    const TMapGroup* CurrentGroup() const;
    // Where a tile is painted.
    QRect TileRect(int tile) const;

    // A tile's side in pixels.
    static constexpr int CellSize = 32;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // The keyboard moved to another tile.
    void CurrentChanged(int tile);
    // Enter, Space or a click on a tile.
    void TileChosen(int tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int TileAt(QPoint p) const;
    int TileInLine(int from, int lines) const;
    void DescribeCurrent();

    TBusyuPictures& FPictures;
    TLevelMap FMap;
    QString FFamily;
    TMapLayout FLayout;
    int FCurrent = -1;
};
