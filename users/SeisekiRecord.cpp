// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/SeisekiRecord.h"
#include "common/RoundOff.h"
#include <QStringList>
#include <algorithm>

QString MakeSeisekiRecord(int seikaiCount, int mondaiKazu, const QString& hindo,
                          const QString& level, const QString& date)
{
    const int rate = mondaiKazu >= 1 ? RoundOff(seikaiCount * 100.0 / mondaiKazu) : 0;
    return QStringList{QString::number(rate), QString::number(seikaiCount),
                       QString::number(mondaiKazu), hindo, level, date}
        .join(u',');
}

QString SeisekiDateText(const QDate& date, const QLocale& locale)
{
    const QString text = locale.toString(date, QLocale::ShortFormat);
    const bool fits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x21 && c.unicode() <= 0x7E && c != u',' && c != u'"';
    });
    return fits ? text : QLocale::c().toString(date, QStringLiteral("yyyy/MM/dd"));
}

namespace {

// "yyyy/MM/dd", read digit by digit: the class window reads every record of
// every learner, and the general date parser takes microseconds a date.
QDate programsOwnDate(QStringView field)
{
    if (field.size() != 10 || field[4] != u'/' || field[7] != u'/')
        return QDate();
    int parts[3] = {};
    int part = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        const char16_t c = field[i].unicode();
        if (c < u'0' || c > u'9')
            return QDate();
        parts[part] = parts[part] * 10 + (c - u'0');
    }
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace

std::optional<QDate> SeisekiRecordDate(const QString& field, const QLocale& locale)
{
    QDate date = programsOwnDate(field);
    if (!date.isValid()) {
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        date = locale.toDate(field, format);
        if (date.isValid() && !format.contains(QLatin1String("yyyy")) && date.year() < 2000)
            date = date.addYears(100);
    }
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}
