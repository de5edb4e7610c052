// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows and histories for the tests of 「苦手を優先」, written short.
#include "LearningFixtures.h"
#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>


// Noon, local time, on a day in December 2026: the sets of the tests are
// drawn then, so that "today" is the same day wherever they run.
inline const qint64 Now = QDateTime(QDate(2026, 12, 11), QTime(12, 0)).toSecsSinceEpoch();
constexpr qint64 Minute = 60;

// Rows written as "A:30 B:60": kanji A with right radical 30, and so on;
// the choices are the right radical and three others.
inline TMondai Rows(const QString& layout)
{
    TMondai rows;
    for (const QString& item : layout.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(u':');
        rows.push_back({kv[0], kv.value(1), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                        kv.value(1)});
    }
    return rows;
}

// The rows of `layout`, then more kanji (U+5000 and on: 倀, 倁, ...) up to
// `size` rows, with radicals 100 and up, a few kanji to each.
inline TMondai LevelRows(const QString& layout, int size)
{
    TMondai rows = Rows(layout);
    for (int i = 0; int(rows.size()) < size; ++i) {
        const QString busyu = QString::number(100 + i % 90);
        rows.push_back({QString(QChar(0x5000 + i)), busyu, QStringLiteral("1"), QStringLiteral("2"),
                        QStringLiteral("3"), busyu});
    }
    return rows;
}

inline int SeikaiOf(const TMondai& rows, const QString& kanzi)
{
    for (const TMondaiRow& r : rows)
        if (r[MondaiField::Kanzi] == kanzi)
            return r[MondaiField::Seikai].toInt();
    return 0;
}

inline THistoryAnswers Sorted(THistoryAnswers answers)
{
    std::stable_sort(answers.begin(), answers.end(),
                     [](const THistoryAnswer& x, const THistoryAnswer& y) { return x.When < y.When; });
    return answers;
}

// A history written as "A-5g B-1a C-15mh": kanji A answered 5 days before
// Now with grade g (radical and name right), B one day before with a
// (another radical picked), C 15 minutes before with h (radical right,
// name wrong). The right radical is the kanji's in `rows`.
inline THistoryAnswers History(const QString& layout, const TMondai& rows)
{
    static const QRegularExpression item(QStringLiteral("^(.+)-(\\d+)(m?)([gha])$"));
    THistoryAnswers answers;
    for (const QString& token : layout.split(u' ', Qt::SkipEmptyParts)) {
        const auto m = item.match(token);
        Q_ASSERT(m.hasMatch());
        const QString kanzi = m.captured(1);
        const int seikai = SeikaiOf(rows, kanzi);
        const QChar grade = m.captured(4).front();
        const qint64 unit = m.captured(3).isEmpty() ? Day : Minute;
        answers.push_back(Ans(Now - m.captured(2).toLongLong() * unit, kanzi, seikai,
                              grade == u'a' ? seikai + 1 : seikai, grade == u'g'));
    }
    return Sorted(answers);
}

// Every row from `first` on answered fully right on each of `days` ("60 30
// 3": 60, 30 and 3 days before Now), at noon.
inline THistoryAnswers Everyone(const TMondai& rows, int first, const QString& days)
{
    QStringList layout;
    for (const QString& d : days.split(u' ', Qt::SkipEmptyParts))
        for (size_t i = size_t(first); i < rows.size(); ++i)
            layout << rows[i][MondaiField::Kanzi] + u'-' + d + u'g';
    return History(layout.join(u' '), rows);
}

inline QStringList Kanzi(const TMondai& set)
{
    QStringList out;
    for (const TMondaiRow& r : set)
        out.append(r[MondaiField::Kanzi]);
    return out;
}

// Checks written as "A@1 B@- C@$ D@+": A in the first place, B not in the
// set, C in the last place, D somewhere in it.
inline void CheckPlaces(const QStringList& drawn, const QString& checks)
{
    QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), drawn.size());
    for (const QString& check : checks.split(u' ', Qt::SkipEmptyParts)) {
        const QString kanzi = check.section(u'@', 0, 0);
        const QString place = check.section(u'@', 1);
        const qsizetype at = drawn.indexOf(kanzi);
        const bool ok = place == u'-' ? at < 0
            : place == u'+'           ? at >= 0
            : place == u'$'           ? at == drawn.size() - 1
                                      : at == place.toInt() - 1;
        QVERIFY2(ok, qPrintable(check + QStringLiteral(" in ") + drawn.mid(0, 12).join(u' ')
                                + (drawn.size() > 12 ? QStringLiteral(" ...") : QString())));
    }
}
