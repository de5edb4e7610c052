#include "common/TextFile.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const char* const kCp932 = "windows-31j";

bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QString DecodeFileBytes(const QByteArray& bytes, TextEncoding* detected)
{
    TextEncoding enc = TextEncoding::Cp932;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        enc = TextEncoding::Utf8Bom;
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        enc = TextEncoding::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        enc = TextEncoding::Utf16BE;
        skip = 2;
    }
    if (detected)
        *detected = enc;
    const QByteArray body = bytes.mid(skip);
    switch (enc) {
    case TextEncoding::Utf8Bom: {
        QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return d.decode(body);
    }
    case TextEncoding::Utf16LE: {
        QStringDecoder d(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return d.decode(body);
    }
    case TextEncoding::Utf16BE: {
        QStringDecoder d(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return d.decode(body);
    }
    case TextEncoding::Cp932:
        break;
    }
    QStringDecoder d(kCp932, QStringDecoder::Flag::Stateless);
    return d.decode(body);
}

QByteArray EncodeFileText(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE: {
        QStringEncoder e(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(e.encode(text));
    }
    case TextEncoding::Utf16BE: {
        QStringEncoder e(QStringEncoder::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(e.encode(text));
    }
    case TextEncoding::Cp932:
        break;
    }
    QStringEncoder e(kCp932);
    return e.encode(text);
}

bool FitsCp932(const QString& text)
{
    QStringEncoder e(kCp932);
    const QByteArray bytes = e.encode(text);
    if (e.hasError())
        return false;
    QStringDecoder d(kCp932);
    return QString(d.decode(bytes)) == text;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p < end && p->unicode() != 0) {
        const QChar* start = p;
        while (p < end && p->unicode() != 0 && *p != u'\r' && *p != u'\n')
            ++p;
        lines.append(QString(start, p - start));
        if (p < end && *p == u'\r')
            ++p;
        if (p < end && *p == u'\n')
            ++p;
    }
    return lines;
}

QString JoinLines(const QStringList& lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return text;
}

QStringList SplitFields(const QString& line)
{
    QStringList fields;
    const qsizetype n = line.size();
    auto atEnd = [&](qsizetype i) { return i >= n || line[i].unicode() == 0; };
    qsizetype i = 0;
    while (!atEnd(i) && isBlankOrControl(line[i]))
        ++i;
    while (!atEnd(i)) {
        QString field;
        if (line[i] == u'"') {
            ++i;
            while (!atEnd(i)) {
                if (line[i] == u'"') {
                    if (!atEnd(i + 1) && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            const qsizetype start = i;
            while (!atEnd(i) && line[i].unicode() > 32 && line[i] != u',')
                ++i;
            field = line.mid(start, i - start);
        }
        fields.append(field);
        while (!atEnd(i) && isBlankOrControl(line[i]))
            ++i;
        if (!atEnd(i) && line[i] == u',') {
            if (atEnd(i + 1))
                fields.append(QString());
            do
                ++i;
            while (!atEnd(i) && isBlankOrControl(line[i]));
        }
    }
    return fields;
}

QString LoadTextFile(const QString& path, FileKind kind)
{
    return JoinLines(SplitLines(DecodeFileBytes(ReadFileBytes(path, kind))));
}
