// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "quiz/MondaiRun.h"
#include <QTableWidget>
#include <functional>
#include <vector>

// The questions a set missed, on its score screen: one row per question
// with the kanji, the right radical (picture, names, position word) and what
// the learner picked and typed, the wrong half struck through. The list
// takes the keyboard focus; the arrow and page keys move through it.
class TMissedList : public QTableWidget {
public:
    enum Column { ColKanzi, ColBusyu, ColIti, ColPicked, ColTyped, ColumnCount };

    explicit TMissedList(QWidget* parent = nullptr);

    // `picture` gives the file of a radical's picture from its number;
    // `kanziFamily` is the face the question's kanji is shown in.
    void ShowMissed(const std::vector<TMissedMondai>& missed,
                    const std::function<QString(const QString&)>& picture, const QString& kanziFamily);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitToFont();
    void AddRow(int row, const TMissedMondai& m, const std::function<QString(const QString&)>& picture,
                const QString& kanziFamily);
};
