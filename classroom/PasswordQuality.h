// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// How strong a teacher's password is, judged by libpwquality (Debian's
// libpwquality): the administrator's /etc/security/pwquality.conf, and at
// least this program's own floor: 10 characters of three kinds (lower
// case, capitals, digits, signs), and not found in or built from cracklib's
// dictionary. Gives why a password is refused, in Japanese; nothing when it
// is strong enough.
constexpr int TeacherPasswordMinLength = 10;
constexpr int TeacherPasswordMinClasses = 3;
std::optional<QString> WeakPasswordReason(const QString& password);
