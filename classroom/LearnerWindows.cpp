// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/LearnerWindows.h"
#include "classroom/ClassReading.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/PasswordReset.h"
#include "classroom/TFrmPasswordReset.h"
#include "common/Look.h"
#include "learning/LevelMapWindow.h"
#include "learning/TFrmBusyuSeiseki.h"
#include "learning/TFrmLevelMap.h"
#include "results/TFrmSeiseki.h"
#include <QDateTime>
#include <QScreen>
#include <algorithm>
#include <memory>

namespace {

// A window the class window opens lies a little below and right of it,
// within the screen.
void PlaceNear(QWidget* window, const QWidget* owner)
{
    if (!owner || !owner->screen())
        return;
    const QRect room = owner->screen()->availableGeometry();
    QPoint at = owner->frameGeometry().topLeft() + QPoint(32, 32);
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - window->width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - window->height())));
    window->move(at);
}

} // namespace

void RunPasswordResetDialog(QWidget* parent, const TLearner& learner, const QString& folder)
{
    TFrmPasswordReset dialog(learner.UserName, parent);
    dialog.FResetPassword = [learner, folder](const QString& password) {
        ResetLearnerPassword(learner, folder, password);
    };
    dialog.setWindowModality(Qt::WindowModal);
    dialog.exec();
}

void ShowLearnerBusyuSeiseki(QWidget* owner, const TLearner& learner, const QSet<QString>& dataKanzi)
{
    auto answers = std::make_shared<const THistoryAnswers>(
        ReadLearnerHistory(learner.HistoryPath, QDateTime::currentSecsSinceEpoch()).Answers);
    auto* window = new TFrmBusyuSeiseki(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->FAnswers = [answers]() -> const THistoryAnswers& { return *answers; };
    window->FDataKanzi = [dataKanzi] { return dataKanzi; };
    window->setWindowTitle(ClassText::LearnerWindowTitle.arg(WindowTitle::BusyuSeiseki, learner.UserName));
    PlaceNear(window, owner);
    window->show();
}

void ShowLearnerLevelMap(QWidget* owner, const TLearner& learner, const std::function<qint64()>& now)
{
    auto history = std::make_shared<const THistoryRead>(ReadLearnerHistory(learner.HistoryPath, now()));
    TFrmLevelMap* window = NewLevelMapWindow(owner);
    window->FNow = now;
    window->FAnswers = [history]() -> const THistoryAnswers& { return history->Answers; };
    window->FSummary = [history]() -> const THistorySummary& { return history->Summary; };
    window->FLearnerName = learner.UserName;
    window->FLearnerFullName = learner.FullName;
    window->setWindowTitle(ClassText::LearnerWindowTitle.arg(WindowTitle::LevelMap, learner.UserName));
    window->ShowLevel(QString());
    PlaceNear(window, owner);
    window->show();
}

void OpenLearnerSeiseki(QWidget* owner, const TLearner& learner, const QSet<QString>& dataKanzi)
{
    auto* window = new TFrmSeiseki(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->ShowLearner(TSeisekiOwner{learner.UserName, learner.FullName, learner.FileUserName});
    QObject::connect(window, &TFrmSeiseki::BusyuSeisekiRequested, window, [learner, dataKanzi](QWidget* seiseki) {
        ShowLearnerBusyuSeiseki(seiseki, learner, dataKanzi);
    });
    PlaceNear(window, owner);
    window->show();
}
