// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

// One result record: rate, correct count, question count, frequency text,
// level code and date, comma separated. A question count below 1 gives the
// rate 0 instead of dividing by zero.
QString MakeSeisekiRecord(int seikaiCount, int mondaiKazu, const QString& hindo,
                          const QString& level, const QString& date);

// The date field: the locale's short date when the field rule keeps it as
// one field and the scrambler keeps it intact (ASCII without blanks, commas,
// quotes or control characters); otherwise "yyyy/MM/dd".
QString SeisekiDateText(const QDate& date, const QLocale& locale);

// The day a date field names: "yyyy/MM/dd", else the locale's short date
// (a two-digit year is taken in 2000 to 2099). Nothing for a field that is
// neither.
std::optional<QDate> SeisekiRecordDate(const QString& field, const QLocale& locale);
