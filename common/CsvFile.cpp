// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CsvFile.h"
#include "common/TextFile.h"

namespace {

bool needsQuotes(const QString& field)
{
    if (field.isEmpty())
        return false;
    for (const QChar c : field)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return field.front().isSpace() || field.back().isSpace();
}

QString csvField(const QString& field)
{
    if (!needsQuotes(field))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QByteArray CsvBytes(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += u',';
            text += csvField(row[i]);
        }
        text += QLatin1String("\r\n");
    }
    return EncodeFileText(text, TextEncoding::Utf8Bom);
}

void SaveCsvFile(const QString& path, const QList<QStringList>& rows)
{
    SaveFileAtomically(path, CsvBytes(rows), FileKind::Export);
}
