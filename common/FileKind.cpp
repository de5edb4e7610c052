// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileKind.h"

namespace {

constexpr qint64 MiB = 1024 * 1024;

} // namespace

// The bounds are generous: a user file of a million results is about 52 MB,
// the shipped problem files are below 100 KB and the pictures a few KB.
FileKindRules RulesOf(FileKind kind)
{
    switch (kind) {
    case FileKind::DataTable:
        return {64 * MiB, false, false};
    case FileKind::Picture:
        return {16 * MiB, false, false};
    case FileKind::HelpText:
        return {16 * MiB, false, false};
    case FileKind::InstallSettings:
        return {1 * MiB, false, false};
    case FileKind::UserFile:
        return {64 * MiB, true, true};
    case FileKind::AnswerHistory:
        return {64 * MiB, true, true};
    case FileKind::UserSettings:
        return {1 * MiB, true, false};
    case FileKind::Kadai:
    case FileKind::ResetRequest:
        return {1 * MiB, true, false};
    case FileKind::Export:
        break;
    }
    // Exports are the learner's results: private, like the files they come from.
    return {1024 * MiB, true, true};
}
