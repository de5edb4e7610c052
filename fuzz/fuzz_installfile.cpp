// SPDX-License-Identifier: GPL-3.0-or-later
// An installation file of any content, and the teacher's password written
// into it: the rewrite keeps every other key's value, its encoding and the
// keys that scramble the user files, and reads back the password line.
#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "common/AppError.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include "users/InstallKeys.h"

namespace {

const QString kLine = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaGhhc2g");

// The key names a text holds (in lower case) and those the program reads.
QStringList keyNames(const QString& text)
{
    QStringList names{QStringLiteral("contentkey"), QStringLiteral("namekey"), QStringLiteral("programfolder"),
                      QStringLiteral("passwordhash")};
    for (const QString& line : SplitLines(text)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            names.append(line.left(eq).trimmed().toLower());
    }
    return names;
}

// Each of those keys' values as the reader sees them, in the sections other
// than the teacher's.
QStringList keyValues(const QString& text, const QStringList& names)
{
    QStringList out;
    const TMemIniFile ini = TMemIniFile::FromText(text);
    for (const QString& section : {QStringLiteral("Keys"), QStringLiteral("Folders"), QStringLiteral("Other")})
        for (const QString& key : names)
            out.append(section + u'/' + key + u'=' + ini.Value(section, key).value_or(QStringLiteral("-")));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);

    // The text edit alone.
    const QString text = DecodeFileBytes(bytes);
    const QString edited = WithIniValue(text, QStringLiteral("Teacher"), QStringLiteral("PasswordHash"), kLine);
    FUZZ_CHECK(TMemIniFile::FromText(edited).Value(QStringLiteral("teacher"), QStringLiteral("passwordhash")) == kLine);
    FUZZ_CHECK(WithIniValue(edited, QStringLiteral("Teacher"), QStringLiteral("PasswordHash"), kLine) == edited);
    const QStringList names = keyNames(text);
    FUZZ_CHECK(keyValues(edited, names) == keyValues(text, names));

    // The file: written whole or not at all.
    SetProgramFolderForTesting(FuzzFolder());
    const QString path = InstallSettingsPath();
    WriteFuzzFile(path, bytes);
    QString contentKey, nameKey;
    try {
        contentKey = ContentKey();
        nameKey = NameKey();
    } catch (const AppError&) {
        ClearFuzzFolder();
        return 0;
    }
    try {
        WriteTeacherPasswordLine(kLine);
    } catch (const AppError&) {
        FUZZ_CHECK(ReadFuzzFile(path) == bytes); // refused: left as it was
        ClearFuzzFolder();
        return 0;
    }
    FUZZ_CHECK(TeacherPasswordLine() == kLine);
    FUZZ_CHECK(ContentKey() == contentKey && NameKey() == nameKey);
    ClearFuzzFolder();
    return 0;
}
