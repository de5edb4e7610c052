// SPDX-License-Identifier: GPL-3.0-or-later
// The scrambler that every user file goes through: DecodeText on any text
// with any key, and EncodeText back.
#include "FuzzCheck.h"
#include "common/AppError.h"
#include "users/UnitCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte tells how long the key is (0 included); the key is
    // printable ASCII, as the installation settings allow.
    const size_t keyLength = std::min<size_t>(data[0] % 17, size - 1);
    QString key;
    for (size_t i = 1; i <= keyLength; ++i)
        key += QLatin1Char(char(0x21 + data[i] % 94));
    const QString text = QString::fromUtf8(FuzzBytes(data + 1 + keyLength, size - 1 - keyLength));

    try {
        const QString plain = DecodeText(text, key);
        FUZZ_CHECK(plain.size() == text.size() / 2);
        for (QChar c : plain)
            FUZZ_CHECK(c.unicode() <= 0xFF);
        FUZZ_CHECK(EncodeText(plain, key) == text.left(plain.size() * 2).toUpper());
    } catch (const AppError&) {
        bool allHex = true;
        for (QChar c : text.left(text.size() / 2 * 2))
            allHex = allHex && QStringLiteral("0123456789abcdefABCDEF").contains(c);
        FUZZ_CHECK(!allHex);
    }

    // Any text scrambles to hexadecimal digits and back to its low 8 bits.
    const QString scrambled = EncodeText(text, key);
    FUZZ_CHECK(scrambled.size() == text.size() * 2);
    QString low;
    for (QChar c : text)
        low += QChar(char16_t(c.unicode() & 0xFF));
    FUZZ_CHECK(DecodeText(scrambled, key) == low);
    return 0;
}
