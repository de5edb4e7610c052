// SPDX-License-Identifier: GPL-3.0-or-later
// Opens 「部首別の成績」 on a real display over the shipped data set, after a
// few simulated sets at ６級 and ５級 drawn weak first, to look at it:
//   learning_demo [PNG [COLUMN]]   with PNG: saves a picture of the window
//                                  (its table sorted by COLUMN) and quits
//   learning_demo --map [PNG]      「級の地図」 of ６級 over the same answers
#include "BenchData.h"
#include "common/Fonts.h"
#include "common/QtMessageBoxes.h"
#include "learning/LevelMapWindow.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "learning/TFrmLevelMap.h"
#include "settings/Settings.h"
#include "learning/WeakFirst.h"
#include <QApplication>
#include <QTableView>
#include <QTimer>

namespace {

// A learner who knows some radicals better than others.
THistoryAnswers PlaySets(const TMondai& rows, const QString& level, int sets, qint64 start, THistoryAnswers history)
{
    MondaiRandom rng;
    rng.seed(2026);
    for (int s = 0; s < sets; ++s) {
        const qint64 day = start + s * 86400;
        const TMondai set = MakeWeakFirstSet(rows, history, 10, day, rng);
        for (size_t q = 0; q < set.size(); ++q) {
            const TMondaiRow& row = set[q];
            THistoryAnswer a;
            a.When = day + qint64(q) * 40;
            a.Level = level;
            a.Kanzi = row[0];
            a.Seikai = row[5].toInt();
            const bool knows = (a.Seikai * 37 + s) % 10 < 6 + (a.Seikai % 4);
            int other = 1 + rng.draw(4);
            if (row[other] == row[5] || row[other].isEmpty())
                other = 1 + (other % 4);
            a.Picked = knows || row[other].isEmpty() ? a.Seikai : row[other].toInt();
            a.NameRight = knows ? rng.draw(10) < 8 : rng.draw(10) < 3;
            history.push_back(a);
        }
    }
    return history;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QtMessageBoxes boxes;
    setMessageBoxes(&boxes);
    LoadShippedTables();
    const qint64 start = 1797000000;
    THistoryAnswers history = PlaySets(ShippedRows(6), QStringLiteral("6"), 12, start, {});
    history = PlaySets(ShippedRows(5), QStringLiteral("5"), 8, start + 12 * 86400, history);
    const QSet<QString> dataKanzi = ShippedKanzi();
    // One kanji the data set has lost since.
    history.push_back(history.front());
    history.back().Kanzi = QStringLiteral("鬱");

    const bool map = argc > 1 && QByteArray(argv[1]) == "--map";
    if (map) {
        --argc;
        ++argv;
    }
    Settings.MondaiPath = Settings.BusyuPath + QStringLiteral("../mondai/");
    std::unique_ptr<QWidget> shown;
    if (map) {
        auto* w = NewLevelMapWindow(nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->FAnswers = [&]() -> const THistoryAnswers& { return history; };
        w->FNow = [&] { return history[history.size() - 2].When + 86400; }; // a day after the last set
        w->FLearnerName = QStringLiteral("taro");
        w->ShowLevel(QStringLiteral("6"));
        shown.reset(w);
    } else {
        auto* w = new TFrmBusyuSeiseki;
        w->FAnswers = [&]() -> const THistoryAnswers& { return history; };
        w->FDataKanzi = [&] { return dataKanzi; };
        shown.reset(w);
        w->show();
        if (argc > 2)
            w->StGrdBusyu->sortByColumn(QByteArray(argv[2]).toInt(), Qt::AscendingOrder);
    }
    QWidget& window = *shown;
    window.show();
    if (argc > 1) {
        const QString png = QString::fromLocal8Bit(argv[1]);
        QTimer::singleShot(500, [&window, &app, png] {
            if (!window.grab().save(png))
                qWarning("cannot save %s", qPrintable(png));
            app.quit();
        });
    }
    const int rc = app.exec();
    setMessageBoxes(nullptr);
    return rc;
}
