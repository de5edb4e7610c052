// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CsvFile.h"
#include "common/TextFile.h"

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
// Rows are encoded and written in pieces of about this size.
constexpr qsizetype kPieceBytes = 1 << 18;

bool isNumber(QStringView field)
{
    qsizetype i = field.startsWith(u'+') || field.startsWith(u'-') ? 1 : 0;
    qsizetype digits = 0;
    bool point = false;
    for (; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point && digits > 0)
            point = true;
        else
            return false;
    }
    return digits > 0 && !field.endsWith(u'.');
}

// A lone + or - is no formula; one with more after it is, unless it is a number.
bool looksLikeFormula(const QString& field)
{
    if (field.isEmpty())
        return false;
    const QChar first = field.front();
    if (first == u'=' || first == u'@' || first == u'\t' || first == u'\r')
        return true;
    return (first == u'+' || first == u'-') && field.size() > 1 && !isNumber(field);
}

bool needsQuotes(const QString& field)
{
    if (field.isEmpty())
        return false;
    for (const QChar c : field)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return field.front().isSpace() || field.back().isSpace();
}

void appendField(QString& text, const QString& field)
{
    const bool formula = looksLikeFormula(field);
    if (!formula && !needsQuotes(field)) {
        text += field;
        return;
    }
    QString quoted = field;
    quoted.replace(u'"', QLatin1String("\"\""));
    text += u'"';
    if (formula)
        text += u'\'';
    text += quoted;
    text += u'"';
}

void appendRow(QString& text, const QStringList& row)
{
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            text += u',';
        appendField(text, row[i]);
    }
    text += QLatin1String("\r\n");
}

} // namespace

QByteArray CsvBytes(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows)
        appendRow(text, row);
    return EncodeFileText(text, TextEncoding::Utf8Bom);
}

void SaveCsvFile(const QString& path, const QList<QStringList>& rows)
{
    SaveFileAtomically(path, CsvBytes(rows), FileKind::Export);
}

void SaveCsvFileRowByRow(const QString& path, const std::function<void(const TCsvRowSink& addRow)>& rows)
{
    SaveFileAtomically(path, FileKind::Export, [&](const std::function<void(QByteArrayView)>& add) {
        add(kBom);
        QString piece;
        piece.reserve(kPieceBytes);
        rows([&](const QStringList& row) {
            appendRow(piece, row);
            if (piece.size() >= kPieceBytes) {
                add(piece.toUtf8());
                piece.resize(0);
            }
        });
        add(piece.toUtf8());
    });
}
