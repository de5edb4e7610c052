// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The previous program's listing of the user folder for the class window,
// kept as it was (apart from "inline", this namespace and its problems
// named by their kind alone), so that the tests can show that a file this
// program adds to the folder is passed over by a copy made before it.
#include "users/UserNames.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace Previous {

struct TClassFolder {
    QStringList Learners;   // the user files' names
    QStringList Problems;   // the files listed as problems
};

inline const QString kUserSuffix = QStringLiteral(".snb");
inline const QString kHistorySuffix = QStringLiteral(".snh");

// Files the program itself keeps in the user folder beside the learners'
// own: locks (and a stale lock's take-over), temporary files of a write in
// flight, settings files.
inline bool isProgramsOwnFile(const QString& name)
{
    return name.startsWith(u'.') || name.endsWith(QLatin1String(".lock"))
        || name.endsWith(QLatin1String(".rmlock")) || name.endsWith(QLatin1String(".ini"));
}

inline TClassFolder ListClassFolder(const QString& folder)
{
    TClassFolder list;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    const QSet<QString> nameSet(names.begin(), names.end());
    for (const QString& name : names) {
        if (isProgramsOwnFile(name))
            continue;
        if (name.endsWith(kUserSuffix)) {
            const QString base = name.chopped(kUserSuffix.size());
            const QString padded = PaddedUserNameOfFile(base);
            if (padded.isEmpty()) {
                list.Problems.append(name);
                continue;
            }
            list.Learners.append(name);
        } else if (name.endsWith(kHistorySuffix)) {
            if (!nameSet.contains(name.chopped(kHistorySuffix.size()) + kUserSuffix))
                list.Problems.append(name);
        } else {
            list.Problems.append(name);
        }
    }
    return list;
}

} // namespace Previous
