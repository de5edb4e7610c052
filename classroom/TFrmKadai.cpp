// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/TFrmKadai.h"
#include "classroom/ClassKadai.h"
#include "classroom/ClassroomTexts.h"
#include "common/Drill.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include "quiz/BusyuTable.h"
#include "quiz/QuizJudge.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

// Puts together an assignment from a level, radicals, a number of sets and a last day, and hands
// it to a callback. The constructor only builds the controls, because FLevelRows and FGiveKadai
// are set on the finished object; the radicals are therefore first read when the dialog is shown,
// then again at each change of level. Kadai() turns the controls into a TKadai, which BtnOkClick
// checks against the day given at construction and passes on. The dialog is accepted only when
// neither the check nor the callback stops it.
TFrmKadai::TFrmKadai(const QDate& today, QWidget* parent) : QDialog(parent), FToday(today)
{
    setWindowTitle(ClassText::KadaiTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetLightLook(this);
    SetColours(this, Colour::clWindowText, Colour::clLightYellow);
    setFont(Font::Window());

    LblLevel = new QLabel(ClassText::KadaiLevel, this);
    CobLevel = new QComboBox(this);
    for (const TLevel& l : Levels())
        CobLevel->addItem(l.Caption, l.Tag);
    LblBusyu = new QLabel(ClassText::KadaiBusyu, this);
    LstBusyu = new QListWidget(this);
    LstBusyu->setMinimumSize(260, 220);
    LblBusyuNote = new QLabel(ClassText::KadaiBusyuNote, this);
    LblBusyuNote->setWordWrap(true);
    LblSets = new QLabel(ClassText::KadaiSets, this);
    EdtSets = new QSpinBox(this);
    EdtSets->setRange(1, KadaiMaxSets);
    EdtSets->setValue(3);
    EdtSets->setSuffix(ClassText::KadaiSetsSuffix);
    LblDue = new QLabel(ClassText::KadaiDue, this);
    DteDue = new QDateEdit(today.addDays(7), this);
    DteDue->setMinimumDate(today);
    DteDue->setCalendarPopup(true);
    DteDue->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    LblLevel->setBuddy(CobLevel);
    LblBusyu->setBuddy(LstBusyu);
    LblSets->setBuddy(EdtSets);
    LblDue->setBuddy(DteDue);
    BtnOk = new QPushButton(ClassText::KadaiOk, this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(ClassText::BtnCancel, this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->addWidget(LblLevel, 0, 0);
    grid->addWidget(CobLevel, 0, 1);
    grid->addWidget(LblBusyu, 1, 0, Qt::AlignTop);
    grid->addWidget(LstBusyu, 1, 1);
    grid->addWidget(LblBusyuNote, 2, 1);
    grid->addWidget(LblSets, 3, 0);
    grid->addWidget(EdtSets, 3, 1);
    grid->addWidget(LblDue, 4, 0);
    grid->addWidget(DteDue, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    AddHelpKey(this);

    // Connected after the levels are filled in: the first addItem changes the index and would call
    // CobLevelChange before FLevelRows can be set.
    ConnectGuarded(CobLevel, &QComboBox::currentIndexChanged, this, [this] { CobLevelChange(); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmKadai::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore after minimising. The
    // count keeps the ticks when a filled dialog is shown again; an empty list is read anew.
    if (!event->spontaneous() && LstBusyu->count() == 0)
        Guarded([this] { CobLevelChange(); });
}

// The level's radicals, none of them chosen.
void TFrmKadai::CobLevelChange()
{
    // Clearing comes before the reading, so if FLevelRows throws the list stays empty instead of
    // showing another level's radicals. Ticks are lost with the items.
    LstBusyu->clear();
    const TMondai rows = FLevelRows ? FLevelRows(CobLevel->currentData().toInt()) : TMondai();
    for (const TLevelBusyu& b : LevelBusyu(rows)) {
        // A radical without a name is shown by its number: 85 with an empty name appears as "85".
        const QString name = FirstAlternative(BusyuName(b.Busyu));
        auto* item = new QListWidgetItem(ClassText::KadaiBusyuItem.arg(name.isEmpty() ? QString::number(b.Busyu) : name)
                                             .arg(b.Mondai),
                                         LstBusyu);
        // The number is kept beside the caption, which may hold only a name; Kadai() reads it back
        // from this role.
        item->setData(Qt::UserRole, b.Busyu);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the check box only once a state is set; the flag alone does not show it.
        item->setCheckState(Qt::Unchecked);
    }
}

TKadai TFrmKadai::Kadai() const
{
    TKadai kadai;
    kadai.Level = LevelCode(CobLevel->currentData().toInt());
    // Collects the ticked radicals in list order. With none ticked, Busyu stays empty.
    for (int i = 0; i < LstBusyu->count(); ++i)
        if (LstBusyu->item(i)->checkState() == Qt::Checked)
            kadai.Busyu.push_back(LstBusyu->item(i)->data(Qt::UserRole).toInt());
    kadai.Sets = EdtSets->value();
    kadai.Due = DteDue->date();
    // Taken from the clock at each call, so two calls may differ in Made.
    kadai.Made = QDateTime::currentSecsSinceEpoch();
    return kadai;
}

void TFrmKadai::BtnOkClick()
{
    // Read once, so what is checked is exactly what is given.
    const TKadai kadai = Kadai();
    // A refusal leaves the dialog open with every entry as it was.
    if (const std::optional<QString> refusal = KadaiRefusal(kadai, FToday)) {
        ShowMessage(*refusal);
        return;
    }
    // Guarded gives false when the callback threw; returning then keeps the entries for another
    // try.
    if (!Guarded([this, &kadai] {
            if (FGiveKadai)
                FGiveKadai(kadai);
        }))
        return;
    accept();
}
