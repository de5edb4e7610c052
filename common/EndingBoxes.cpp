// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EndingBoxes.h"
#include "common/AppError.h"
#include "common/FileWriter.h"
#include <QDateTime>
#include <cstdio>

MsgAnswer EndingMessageBoxes::show(MsgKind, const QString& text, MsgButtons buttons, MsgDefault)
{
    const QString line = QString(text).replace(u'\n', u' ');
    std::fprintf(stderr, "hotaru: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    try {
        const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODate);
        AppendLinesDurably(FLogPath, (stamp + u' ' + line + QStringLiteral("\r\n")).toUtf8(), FileKind::Export);
    } catch (const AppError&) {
        // standard error has it
    }
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        break;
    }
    return MsgAnswer::No;
}

QString EndLogPath(const QString& folder)
{
    return folder + QStringLiteral("hotaru.log");
}
