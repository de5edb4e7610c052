// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the median time of building a question set of 100 rows from a
// problem text of 100,000 lines, drawn at random and in file order.
#include "quiz/MondaiSet.h"
#include "settings/Settings.h"
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString problemText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("漢%1,%2,%3,%4,%5,%2\r\n").arg(i).arg(i % 280 + 1).arg(i % 7 + 1)
                    .arg(i % 11 + 20).arg(i % 13 + 40);
    return text;
}

double medianMs(bool random, const QString& text, int runs)
{
    TSettings s;
    s.MondaiKazu = 100;
    s.RandomMondai = random;
    MondaiRandom rng;
    TMondai set;
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        s.MondaiOrderNext = 1 + (r * 100) % 99000;
        QElapsedTimer t;
        t.start();
        MakeMondaiSet(set, text, s, rng);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main()
{
    const QString text = problemText(100000);
    std::printf("problem text: 100000 lines, %lld characters; MondaiKazu 100\n",
                static_cast<long long>(text.size()));
    std::printf("random drawing: median %.2f ms over 31 sets\n", medianMs(true, text, 31));
    std::printf("file order:     median %.2f ms over 31 sets\n", medianMs(false, text, 31));
    return 0;
}
