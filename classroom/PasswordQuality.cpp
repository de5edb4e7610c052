// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/PasswordQuality.h"
#include "classroom/ClassroomTexts.h"
#include "common/ProgramFolder.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <pwquality.h>

namespace {

struct SettingsFree {
    void operator()(pwquality_settings_t* s) const { pwquality_free_settings(s); }
};
using Settings = std::unique_ptr<pwquality_settings_t, SettingsFree>;

// The administrator's settings where there are any, raised to the
// program's floor; the dictionary check on.
Settings settings()
{
    Settings s(pwquality_default_settings());
    if (!s)
        return s;
    pwquality_read_config(s.get(), nullptr, nullptr); // no file, a damaged one: the defaults
    const auto atLeast = [&s](int setting, int value) {
        int now = 0;
        if (pwquality_get_int_value(s.get(), setting, &now) != 0 || now < value)
            pwquality_set_int_value(s.get(), setting, value);
    };
    atLeast(PWQ_SETTING_MIN_LENGTH, TeacherPasswordMinLength);
    atLeast(PWQ_SETTING_MIN_CLASS, TeacherPasswordMinClasses);
    pwquality_set_int_value(s.get(), PWQ_SETTING_DICT_CHECK, 1);
    // A program folder that carries cracklib's dictionary (the Windows
    // build) is judged by it; elsewhere by the system's.
    const QString shipped = ExecutableFolder() + QStringLiteral("cracklib/pw_dict");
    if (QFileInfo::exists(shipped + QStringLiteral(".pwd")))
        pwquality_set_str_value(s.get(), PWQ_SETTING_DICT_PATH, QFile::encodeName(shipped).constData());
    return s;
}

// The library's reasons in the teacher's words; one without its own words
// is named by the library's text.
QString reasonOf(pwquality_settings_t* s, int code, void* aux)
{
    const auto value = [s](int setting, int fallback) {
        int v = fallback;
        pwquality_get_int_value(s, setting, &v);
        return v;
    };
    switch (code) {
    case PWQ_ERROR_MIN_LENGTH: return ClassText::WeakTooShort.arg(value(PWQ_SETTING_MIN_LENGTH, TeacherPasswordMinLength));
    case PWQ_ERROR_MIN_CLASSES:
    case PWQ_ERROR_MIN_DIGITS:
    case PWQ_ERROR_MIN_UPPERS:
    case PWQ_ERROR_MIN_LOWERS:
    case PWQ_ERROR_MIN_OTHERS: return ClassText::WeakClasses.arg(value(PWQ_SETTING_MIN_CLASS, TeacherPasswordMinClasses));
    case PWQ_ERROR_CRACKLIB_CHECK: return ClassText::WeakDictionary;
    case PWQ_ERROR_PALINDROME: return ClassText::WeakPalindrome;
    case PWQ_ERROR_MAX_CONSECUTIVE:
    case PWQ_ERROR_MAX_CLASS_REPEAT:
    case PWQ_ERROR_MAX_SEQUENCE: return ClassText::WeakRepeats;
    case PWQ_ERROR_USER_CHECK:
    case PWQ_ERROR_GECOS_CHECK:
    case PWQ_ERROR_BAD_WORDS: return ClassText::WeakNames;
    case PWQ_ERROR_EMPTY_PASSWORD: return ClassText::WeakEmpty;
    default: break;
    }
    char buffer[PWQ_MAX_ERROR_MESSAGE_LEN];
    return ClassText::WeakOther.arg(QString::fromLocal8Bit(pwquality_strerror(buffer, sizeof buffer, code, aux)));
}

} // namespace

std::optional<QString> WeakPasswordReason(const QString& password)
{
    const Settings s = settings();
    if (!s)
        return ClassText::WeakOther.arg(QStringLiteral("libpwquality"));
    void* aux = nullptr;
    QByteArray utf8 = password.toUtf8();
    const int score = pwquality_check(s.get(), utf8.constData(), nullptr, nullptr, &aux);
    std::fill(utf8.begin(), utf8.end(), '\0');
    if (score >= 0)
        return std::nullopt;
    // The reason is made before `aux` goes: strerror frees it.
    return reasonOf(s.get(), score, aux);
}
