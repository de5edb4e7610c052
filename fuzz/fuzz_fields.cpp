// SPDX-License-Identifier: GPL-3.0-or-later
// The field rule on every line of a decoded file, as a data file or a result
// record is read.
#include "FuzzCheck.h"
#include "common/TextFile.h"

namespace {

QString quoteField(QString field)
{
    field.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + field + u'"';
}

void checkLine(const QString& line)
{
    const QStringList fields = SplitFields(line);
    for (const QString& f : fields)
        FUZZ_CHECK(!f.contains(QChar(0)));

    // Fields written back quoted and comma separated give the same fields.
    QStringList quoted;
    for (const QString& f : fields)
        quoted.append(quoteField(f));
    FUZZ_CHECK(SplitFields(quoted.join(u',')) == fields);

    // Fields free of blanks, controls, commas and quotes need no quotes.
    bool plain = true;
    for (const QString& f : fields)
        for (QChar c : f)
            plain = plain && c.unicode() > 32 && c != u',' && c != u'"';
    if (plain && !fields.isEmpty() && !fields.contains(QString()))
        FUZZ_CHECK(SplitFields(fields.join(u',')) == fields);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = SplitLines(DecodeFileBytes(FuzzBytes(data, size)));
    for (const QString& line : lines)
        checkLine(line);
    return 0;
}
