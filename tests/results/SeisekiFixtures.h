// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFontMetrics>
#include <QString>
#include <QStringList>

// A loaded user-file text: name line, password line, then the records, every
// line followed by CR LF.
inline QString UserText(const QStringList& records)
{
    QString text = QStringLiteral("taro\r\n$argon2id$v=19$m=1,t=1,p=1$salt$hash\r\n");
    for (const QString& r : records)
        text += r + QStringLiteral("\r\n");
    return text;
}

// n well-formed records cycling through the six levels; record i (1-based)
// has the rate i % 101 and the date "d" + i.
inline QStringList ManyRecords(int n)
{
    static const char* const codes[] = {"6", "5", "4", "3", "2-", "2"};
    QStringList records;
    records.reserve(n);
    for (int i = 1; i <= n; ++i)
        records.append(QStringLiteral("%1,%2,10,-,%3,d%4")
                           .arg(i % 101).arg(i % 11).arg(QLatin1String(codes[i % 6])).arg(i));
    return records;
}

// The widest text the program writes into each column of a record row, in
// the given font: a running number of five digits, a rate and counts of
// three, a weight of two, the level "2-" and a ten-character date, all of
// the font's widest digit.
inline QStringList WidestRecordCells(const QFontMetrics& fm)
{
    QChar wide = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(wide))
            wide = QChar(d);
    const auto digits = [wide](int n) { return QString(n, wide); };
    return {digits(5), digits(3) + QStringLiteral(" %"), digits(3), digits(3), digits(2),
            QStringLiteral("2-"), digits(4) + u'/' + digits(2) + u'/' + digits(2)};
}

// n well-formed records of three levels (６級, ５級, ３級) in runs of
// uneven length; record i (1-based) has the rate 20 + (37 i) % 81.
inline QStringList MixedLevelRecords(int n)
{
    static const char* const codes[] = {"6", "5", "3"};
    QStringList records;
    for (int i = 1; i <= n; ++i)
        records.append(QStringLiteral("%1,1,10,-,%2,d%3")
                           .arg(20 + (37 * i) % 81).arg(QLatin1String(codes[(i / 2 + i / 5) % 3])).arg(i));
    return records;
}
