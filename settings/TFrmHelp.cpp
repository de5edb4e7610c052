// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TFrmHelp.h"
#include "common/AppError.h"
#include "common/ErrorReport.h"
#include "common/FileError.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/TextFile.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
const QString kHelpFile = QStringLiteral("readme.txt");
// A line of the help (36 full-width characters) and about 30 lines in view.
constexpr QSize DesignSize(640, 600);
const QString kAccHelpText = QStringLiteral("ヘルプの本文");

// A help text is prose; a line of megabytes (a damaged file) would keep the
// text area's layout busy for minutes, so very long lines are shown in
// pieces.
QString HelpText(const QString& text)
{
    constexpr qsizetype kMaxLine = 10000;
    QStringList lines;
    for (const QString& line : SplitLines(text))
        for (qsizetype i = 0; i == 0 || i < line.size(); i += kMaxLine)
            lines.append(line.mid(i, kMaxLine));
    return lines.join(u'\n');
}
} // namespace

TFrmHelp::TFrmHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(WindowTitle::Help);
    setFont(Font::Help());
    SetLightLook(this);
    // The help window may stay open without keeping the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    MmoHelp = new QPlainTextEdit(this);
    MmoHelp->setReadOnly(true);
    MmoHelp->setAccessibleName(kAccHelpText);
    MmoHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MmoHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmoHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MmoHelp);
    AddCloseKeys(this);
    resize(DesignSize);
}

void TFrmHelp::Open()
{
    if (isVisible()) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        return;
    }
    Guarded([this] { FrmShow(); });
    show();
    FitOnScreen(this);
    raise();
    activateWindow();
}

void TFrmHelp::FrmShow()
{
    if (!QFileInfo::exists(kHelpFile)) {
        ShowMessage(QStringLiteral("ヘルプファイルがありません"));
        return;
    }
    QString text;
    try {
        text = LoadTextFile(kHelpFile, FileKind::HelpText);
    } catch (const AppError& e) {
        ShowError(FileFailureText(e, QStringLiteral("ヘルプファイル（readme.txt）を読み込めません")));
        return;
    }
    MmoHelp->setPlainText(HelpText(text));
}
