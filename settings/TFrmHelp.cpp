#include "settings/TFrmHelp.h"
#include "common/AppError.h"
#include "common/ErrorReport.h"
#include "common/MessageBoxes.h"
#include "common/TextFile.h"
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
const QString kHelpFile = QStringLiteral("readme.txt");
}

TFrmHelp::TFrmHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("ヘルプ"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    // The help window may stay open without keeping the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    MmoHelp = new QPlainTextEdit(this);
    MmoHelp->setReadOnly(true);
    MmoHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MmoHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmoHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MmoHelp);
    resize(434, 511);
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
        text = LoadTextFile(kHelpFile);
    } catch (const AppError&) {
        ShowError(QStringLiteral("ヘルプファイル（readme.txt）を読み込めません"));
        return;
    }
    MmoHelp->setPlainText(SplitLines(text).join(u'\n'));
}
