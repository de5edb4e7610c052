// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's goal of the day: today's sets on the level screen, the
// praise on the score of the set that reached the goal, the test day's
// lines, and the way to the level's map. The controls are made in TFrmMainControls.cpp.
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/WindowLook.h"
#include "quiz/MainTexts.h"
#include "quiz/TFrmMain.h"
#include "quiz/TCaptionPanel.h"
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int ProgressPixels = 20;
}

void TFrmMain::RenewDailyProgress()
{
    if (!FDailyProgress) {
        LblDailyProgress->hide();
        return;
    }
    const TDailyProgress progress = FDailyProgress();
    // A long line (a goal of 20, a run of 100 days) takes a smaller font.
    LblDailyProgress->setFont(Font::Pixel(ProgressPixels));
    LblDailyProgress->setText(DailyProgressLine(progress));
    FitTextToWidth(LblDailyProgress, LblDailyProgress->width());
    SetTextColour(LblDailyProgress, progress.Met() ? Colour::clGreen : Colour::clNavy);
    LblDailyProgress->setVisible(PnlLevel->isVisibleTo(this));
}

void TFrmMain::ShowProgressControls(bool shown)
{
    BtnLevelMap->setVisible(shown);
    if (shown)
        RenewDailyProgress();
    else
        LblDailyProgress->hide();
}

void TFrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && PnlLevel->isVisible())
        Guarded([this] { RenewDailyProgress(); });
}

// The learner's test day, under the level choice's title.
void TFrmMain::ShowTestDay()
{
    const QString note = FTestDayNote ? FTestDayNote() : QString();
    LblKenteiDate->setFont(Font::Pixel(TestDayPixels));
    LblKenteiDate->setText(note);
    FitTextToWidth(LblKenteiDate, LblKenteiDate->contentsRect().width());
    LblKenteiDate->setVisible(!note.isEmpty() && PnlLevel->isVisible());
}

void TFrmMain::NoteGoalAtSetStart()
{
    LblGoalPraise->hide();
    FGoalMetAtSetStart = FDailyProgress && FDailyProgress().Met();
}

// Only the set with which the goal was reached is praised; a review adds no
// set and so never is.
void TFrmMain::ShowGoalPraise()
{
    LblGoalPraise->setVisible(FDailyProgress && !FGoalMetAtSetStart && FDailyProgress().Met());
}

void TFrmMain::MnuFileLevelMapClick()
{
    emit LevelMapRequested(this, FLevel);
}
