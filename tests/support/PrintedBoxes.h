// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/MessageBoxes.h"
#include <QString>
#include <cstdio>

// The message boxes of a child process that a test starts and reads: each
// one printed on standard output as `prefix` and its text on one line, a
// question answered as the child was told (a box with OK alone: OK).
class PrintedBoxes final : public MessageBoxes {
public:
    PrintedBoxes(const char* prefix, MsgAnswer yesNo, MsgAnswer okCancel)
        : FPrefix(prefix), FYesNo(yesNo), FOkCancel(okCancel)
    {
    }
    using MessageBoxes::show;
    MsgAnswer show(MsgKind, const QString& text, MsgButtons buttons, MsgDefault) override
    {
        std::printf("%s%s\n", FPrefix, qPrintable(QString(text).replace(u'\n', u' ')));
        std::fflush(stdout);
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : buttons == MsgButtons::YesNo ? FYesNo : FOkCancel;
    }

private:
    const char* FPrefix;
    MsgAnswer FYesNo;
    MsgAnswer FOkCancel;
};
