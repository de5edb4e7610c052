// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreTypes.h"
#include <QStringList>

QString TStoreRecord::Line() const
{
    // Nothing is escaped here: Hindo, Level and Date must hold no comma to keep six fields.
    return QStringList{QString::number(Rate), QString::number(SeikaiCount), QString::number(MondaiKazu), Hindo, Level,
                       Date}
        .join(u',');
}
