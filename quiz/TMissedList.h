// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "quiz/MondaiRun.h"
#include <QTableWidget>
#include <functional>
#include <optional>
#include <vector>

// The questions a set missed, on its score screen: one row per question
// with the kanji, the right radical (picture, names, position word) and what
// the learner picked and typed, the wrong half struck through (as a struck
// name: a red line past its ends), the kana of a wrong name that differ
// from the right one marked. The list
// takes the keyboard focus; the arrow and page keys move through it.
class TMissedList : public QTableWidget {
public:
    enum Column { ColKanzi, ColBusyu, ColIti, ColPicked, ColTyped, ColumnCount };

    explicit TMissedList(QWidget* parent = nullptr);

    // `picture` gives the file of a radical's picture from its number;
    // `kanziFamily` is the face the question's kanji is shown in.
    void ShowMissed(const std::vector<TMissedMondai>& missed,
                    const std::function<QString(const QString&)>& picture, const QString& kanziFamily);

    // The height that shows `rows` rows of one line whole under the header.
    int HeightForRows(int rows) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitToFont();
    // The marks of each row's typed name (none where it was right or empty).
    std::vector<std::optional<TNameAlignment>> FTypedMarks;
    void AddRow(int row, const TMissedMondai& m, const std::function<QString(const QString&)>& picture,
                const QString& kanziFamily);
};
