// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/LearnerFiles.h"
#include "users/UserFolderNames.h"
#include <array>
#include <utility>

// Sorts a file name into its kind by comparing text, without touching the disk. The assignments'
// file is tested first, as its leading "." would otherwise put it among the hidden names.
TLearnerFileName LearnerFileNameOf(const QString& fileName)
{
    if (fileName == KadaiFileName)
        return {TLearnerFileKind::Kadai, {}};
    switch (UserFolderNameKind(fileName)) {
    case TUserFolderName::UserFile:
        return {TLearnerFileKind::UserFile, fileName.chopped(UserFileSuffix.size())};
    case TUserFolderName::Lock:
    case TUserFolderName::SettingsFile:
    case TUserFolderName::ResetRequest:
    case TUserFolderName::Hidden:
        return {TLearnerFileKind::ProgramsOwn, {}};
    case TUserFolderName::Other:
        break;
    }
    static const std::array<std::pair<QString, TLearnerFileKind>, 4> history{{
        {HistorySuffix, TLearnerFileKind::History},
        {SummarySuffix, TLearnerFileKind::Summary},
        {JournalSuffix, TLearnerFileKind::Journal},
        {SetAsideSuffix, TLearnerFileKind::SetAside},
    }};
    // The suffix comes off to give Base, so "a.snh" is a History of "a". The size test keeps a
    // bare suffix from giving an empty Base.
    for (const auto& [suffix, kind] : history)
        if (fileName.endsWith(suffix) && fileName.size() > suffix.size())
            return {kind, fileName.chopped(suffix.size())};
    return {TLearnerFileKind::Other, {}};
}
