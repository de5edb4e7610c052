// SPDX-License-Identifier: GPL-3.0-or-later
#include "filestore/FileStoreValues.h"
#include "common/TextFile.h"
#include <QRegularExpression>

// Turns one line of results into a record, or nullopt if a check fails. It needs six filled
// fields, the first three plain numbers and the rate at most 100; further fields are ignored.
std::optional<TStoreRecord> StoreRecordOfLine(const QString& line)
{
    const QStringList f = SplitFields(line);
    if (f.size() < 6)
        return std::nullopt;
    const auto number = [](const QString& text) -> std::optional<int> {
        // Nine digits at most, so toInt cannot overflow: 999999999 still fits 32 bits. Signs and
        // blanks fail.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        return digits.match(text).hasMatch() ? std::optional<int>(text.toInt()) : std::nullopt;
    };
    const std::optional<int> rate = number(f[0]), seikai = number(f[1]), kazu = number(f[2]);
    if (!rate || !seikai || !kazu || *rate > 100 || f[3].isEmpty() || f[4].isEmpty() || f[5].isEmpty())
        return std::nullopt;
    TStoreRecord r;
    r.Rate = *rate;
    r.SeikaiCount = *seikai;
    r.MondaiKazu = *kazu;
    r.Hindo = f[3];
    r.Level = f[4];
    r.Date = f[5];
    return r;
}
