#pragma once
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
