// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TextFile.h"
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace {

// Turns file bytes into text and back, and cuts text into lines and fields. Both decoding
// functions share decodeBody, which picks the encoding from the byte-order mark; the strict one
// then refuses text with decoding errors. Loading runs from bytes through decoding and line
// splitting to joining, so the result has CR LF whatever line ends the file used.
const char* const kCp932 = "windows-31j";

// NUL is left out because it ends the text in SplitFields; skipping it as a blank would read on
// past the end.
bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

namespace {

// The encoding a byte-order mark names, and the mark's length.
TextEncoding encodingOf(const QByteArray& bytes, qsizetype* markSize)
{
    // No mark contains a zero byte, so qstrlen gives the true lengths: 3 for UTF-8 and 2 for each
    // UTF-16.
    const struct {
        const char* mark;
        TextEncoding encoding;
    } marks[] = {{"\xEF\xBB\xBF", TextEncoding::Utf8Bom},
                 {"\xFF\xFE", TextEncoding::Utf16LE},
                 {"\xFE\xFF", TextEncoding::Utf16BE}};
    for (const auto& m : marks) {
        if (bytes.startsWith(m.mark)) {
            *markSize = qsizetype(qstrlen(m.mark));
            return m.encoding;
        }
    }
    *markSize = 0;
    return TextEncoding::Cp932;
}

// Decodes the text after the mark; `clean` tells whether every byte made
// sense in the encoding.
QString decodeBody(const QByteArray& bytes, TextEncoding* detected, bool* clean)
{
    qsizetype markSize = 0;
    const TextEncoding encoding = encodingOf(bytes, &markSize);
    if (detected)
        *detected = encoding;
    std::optional<QStringDecoder> decoder;
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        decoder.emplace(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        break;
    case TextEncoding::Utf16LE:
        decoder.emplace(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        break;
    case TextEncoding::Utf16BE:
        decoder.emplace(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        break;
    case TextEncoding::Cp932:
        decoder.emplace(kCp932, QStringDecoder::Flag::Stateless);
        break;
    }
    // The decoder works only when its result is converted, which naming the type QString forces
    // here. With auto, hasError below would be asked before a byte was decoded.
    const QString text = decoder->decode(QByteArrayView(bytes).sliced(markSize));
    if (clean)
        *clean = !decoder->hasError();
    return text;
}

} // namespace

QString DecodeFileBytes(const QByteArray& bytes, TextEncoding* detected)
{
    return decodeBody(bytes, detected, nullptr);
}

// `detected` is filled in even when the result is nullopt.
std::optional<QString> DecodeFileBytesStrictly(const QByteArray& bytes, TextEncoding* detected)
{
    bool clean = false;
    QString text = decodeBody(bytes, detected, &clean);
    if (!clean)
        return std::nullopt;
    return text;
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
    // Code page 932 has no mark, so its bytes are encoded below without a prefix.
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
    // Encoding without an error is not proof enough, since a character may be mapped to a similar
    // one; decoding again and comparing shows that.
    QStringDecoder d(kCp932);
    return QString(d.decode(bytes)) == text;
}

// The views point into `text`, which must stay alive and unchanged while they are used. "a\r\n\nb"
// gives "a", an empty line and "b".
std::vector<QStringView> SplitLineViews(const QString& text)
{
    std::vector<QStringView> lines;
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p < end && p->unicode() != 0) {
        const QChar* start = p;
        while (p < end && p->unicode() != 0 && *p != u'\r' && *p != u'\n')
            ++p;
        lines.emplace_back(start, p - start);
        // CR is taken before LF, so CR LF counts as one break, while LF CR counts as two.
        if (p < end && *p == u'\r')
            ++p;
        if (p < end && *p == u'\n')
            ++p;
    }
    return lines;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    for (QStringView line : SplitLineViews(text))
        lines.append(line.toString());
    return lines;
}

QString JoinLines(const QStringList& lines)
{
    QString text;
    // The 2 is for each line's CR LF, so that the text is allocated once.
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

// Each round of the loop reads one field, then the blanks and at most one comma after it. `a,"b
// ""c""",` gives a, b "c" and an empty field. Blanks alone also separate: "a b" gives two fields.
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
                    // A doubled quote is looked for before a closing one; otherwise "" inside a
                    // field would end it. A field whose quote is never closed runs to the end of
                    // the line.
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
            // A comma right here gives an empty field, so "a,,b" has three. A quote inside an
            // unquoted field is kept as an ordinary character.
            const qsizetype start = i;
            while (!atEnd(i) && line[i].unicode() > 32 && line[i] != u',')
                ++i;
            field = line.mid(start, i - start);
        }
        fields.append(field);
        while (!atEnd(i) && isBlankOrControl(line[i]))
            ++i;
        if (!atEnd(i) && line[i] == u',') {
            // The loop ends with the text, so a comma that is the very last character must add its
            // empty field here: "a," has two.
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
