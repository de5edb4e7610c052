// SPDX-License-Identifier: GPL-3.0-or-later
#include "learning/TFrmLevelMap.h"
#include "common/Drill.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/Shortcuts.h"
#include "common/WindowKeys.h"
#include "common/WindowLook.h"
#include "learning/HistoryFile.h"
#include "learning/LevelMapLook.h"
#include "learning/LevelMapPrint.h"
#include "learning/LevelMapTexts.h"
#include "learning/TLevelMapView.h"
#include "quiz/BusyuTable.h"
#include "settings/Settings.h"
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr QSize DesignClient(1000, 720);
// The tiles' kanji are small: a Gothic face reads best at their size.
QString TileFamily()
{
    return Font::Window().family();
}
constexpr int LastAnswersShown = 5;
constexpr int PanelWidth = 250;
} // namespace

// The legend over the map, painted as on paper.
class TLevelMapLegend final : public QWidget {
public:
    explicit TLevelMapLegend(QWidget* parent) : QWidget(parent) {}
    void SetMap(const TLevelMap* map)
    {
        // Only a pointer is kept: the map belongs to the caller and must outlive its use here.
        // SetMap has to be called again after every new count, even at the same address, for the
        // size and the painting to follow.
        FMap = map;
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // Measured with the same Cell() that paintEvent uses; if the two differed, the legend
        // would be cut off or leave a gap.
        return FMap ? MapLegendSize(fontMetrics(), *FMap, Cell()) : QSize();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!FMap)
            return;
        QPainter painter(this);
        painter.setFont(font());
        PaintMapLegend(painter, *FMap, QPoint(0, 0), Cell());
    }

private:
    // The cell grows with the font: a line height of 20 gives cells of 24.
    int Cell() const { return fontMetrics().height() + 4; }
    const TLevelMap* FMap = nullptr;
};

TFrmLevelMap::TFrmLevelMap(QWidget* parent)
    : QWidget(parent, Qt::Window),
      FSendToPrinter(SendToPrintSystem),
      FPictures(TLevelMapView::CellSize * 3 / 4),
      FTilePicture(46),
      FPrintPictures(46, 2),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(WindowTitle::LevelMap);
    setFont(Font::Window());
    SetLightLook(this);
    SetFill(this, Colour::clWhite);
    CreateControls();
    AddCloseKeys(this);
    AddWindowKey(this, Shortcut::Print, [this] { BtnPrintClick(); });
    AddWindowKey(this, Shortcut::Renew, [this] { RenewLevelMap(); });
    AddHelpKey(this);
    resize(DesignClient);
}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the complete
// type to delete it.
TFrmLevelMap::~TFrmLevelMap() = default;

void TFrmLevelMap::CreateControls()
{
    LblLevel = new QLabel(LevelMapText::LevelLabel, this);
    CobLevel = new QComboBox(this);
    // The items stand in the order of Levels(), which ShowLevel relies on when it uses a place in
    // that list as the box's index. The tag stored with each is what FLevelRows is asked with.
    for (const TLevel& level : Levels())
        CobLevel->addItem(level.Caption, level.Tag);
    LblLevel->setBuddy(CobLevel);
    // Connected after filling, so adding the first item does not start a count before the map and
    // labels exist. Nothing is counted during construction; the first map comes from a later call
    // such as ShowLevel.
    ConnectGuarded(CobLevel, &QComboBox::currentIndexChanged, this, [this] { CobLevelChange(); });
    LblCount = new QLabel(this);
    LblCount->setFont(Font::Pixel(22));
    LblWeekAgo = new QLabel(this);
    LblWeekAgo->setFont(Font::Pixel(16));
    ImgLegend = new TLevelMapLegend(this);
    ImgLegend->setFont(Font::Pixel(16));

    ImgMap = new TLevelMapView(FPictures, this);
    ScrMap = new QScrollArea(this);
    ScrMap->setWidget(ImgMap);
    ScrMap->setWidgetResizable(true);
    ScrMap->setFocusPolicy(Qt::NoFocus); // the tiles take the focus
    ScrMap->setFrameShape(QFrame::NoFrame);
    // Scrolls the current tile into sight as it moves. The margin of one cell is measured from the
    // tile's centre, so half of it covers the tile itself and the other half shows part of its
    // neighbours.
    connect(ImgMap, &TLevelMapView::CurrentChanged, this,
            [this](int tile) { ScrMap->ensureVisible(ImgMap->TileRect(tile).center().x(), ImgMap->TileRect(tile).center().y(),
                                                     TLevelMapView::CellSize, TLevelMapView::CellSize); });
    connect(ImgMap, &TLevelMapView::TileChosen, this, [this](int tile) { ShowTile(tile); });

    LblTileKanzi = new QLabel(this);
    LblTileKanzi->setAlignment(Qt::AlignCenter);
    ImgTileBusyu = new QLabel(this);
    // The size FTilePicture is made with. Being fixed, it also keeps the place free while no tile
    // is shown.
    ImgTileBusyu->setFixedSize(46, 46);
    LblTileDetail = new QLabel(this);
    LblTileDetail->setFont(Font::Pixel(15));
    LblTileDetail->setWordWrap(true);
    LblTileDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblHint = new QLabel(LevelMapText::Hint, this);
    LblHint->setFont(Font::Pixel(14));
    LblHint->setWordWrap(true);
    BtnPrint = new QPushButton(LevelMapText::BtnPrint, this);
    BtnClose = new QPushButton(LevelMapText::BtnClose, this);
    ConnectGuarded(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    ConnectGuarded(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(LblLevel);
    top->addWidget(CobLevel);
    top->addSpacing(16);
    top->addWidget(LblCount);
    top->addSpacing(16);
    top->addWidget(LblWeekAgo);
    top->addStretch();
    auto* tileHead = new QHBoxLayout;
    tileHead->addWidget(LblTileKanzi);
    tileHead->addWidget(ImgTileBusyu);
    tileHead->addStretch();
    auto* panel = new QVBoxLayout;
    panel->addWidget(LblHint);
    panel->addLayout(tileHead);
    panel->addWidget(LblTileDetail, 1);
    auto* panelBox = new QWidget(this);
    panelBox->setLayout(panel);
    panelBox->setFixedWidth(PanelWidth);
    auto* body = new QHBoxLayout;
    body->addWidget(ScrMap, 1);
    body->addWidget(panelBox);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnPrint);
    bottom->addWidget(BtnClose);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(ImgLegend);
    all->addLayout(body, 1);
    all->addLayout(bottom);
    setTabOrder(CobLevel, ImgMap);
    setTabOrder(ImgMap, BtnPrint);
    setTabOrder(BtnPrint, BtnClose);
}

void TFrmLevelMap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FitOnScreen(this);
    if (!event->spontaneous())
        ImgMap->setFocus();
}

void TFrmLevelMap::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes on losing activation too, hence isActiveWindow. The number of answers tells
    // whether a recount is due: 120 counted and 130 now means a set was done in between. Passing
    // time or a moved test day alone does not recount; the renew key does.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Answers().size() != FCountedAnswers)
        Guarded([this] { RenewLevelMap(); });
}

// ---- Showing --------------------------------------------------------------

const THistoryAnswers& TFrmLevelMap::Answers() const
{
    static const THistoryAnswers none;
    return FAnswers ? FAnswers() : none;
}

const TLevelMap& TFrmLevelMap::Map() const
{
    return ImgMap->Map();
}

void TFrmLevelMap::ShowLevel(const QString& code)
{
    // Index 0 stays when no level has the code, so the first level is shown.
    int index = 0;
    for (int i = 0; i < int(Levels().size()); ++i)
        if (Levels()[std::size_t(i)].Code == code)
            index = i;
    // Setting the index the box already has emits no signal, so the same level must be counted
    // again directly.
    if (CobLevel->currentIndex() == index)
        RenewLevelMap();
    else
        CobLevel->setCurrentIndex(index); // counts through CobLevelChange
}

// The tile on show stays on show, counted again.
void TFrmLevelMap::RenewLevelMap()
{
    // Has to be read before CountAndShow, which clears the label; its text is the only record of
    // whether a tile's details are on show.
    const bool tileShown = !LblTileKanzi->text().isEmpty();
    CountAndShow();
    if (tileShown)
        ShowTile(ImgMap->Current());
}

// Another level starts at its first tile.
void TFrmLevelMap::CobLevelChange()
{
    CountAndShow();
    ImgMap->SetCurrent(0);
}

bool TFrmLevelMap::ByTestDay() const
{
    // Compares the two moments stored at the last count, not the clock, so the wording stays in
    // step with the colours on show. Counted at 1000 with the test at 5000, the map is judged at
    // 5000 and this is true; with the test at 400 or 0 both are 1000 and it is false.
    return FJudgedAt > FCountedAt;
}

QString TFrmLevelMap::CountLine() const
{
    const TLevelMap& map = Map();
    const QString& line = ByTestDay() ? LevelMapText::CountOnTestDay : LevelMapText::Count;
    return line.arg(CobLevel->currentText()).arg(map.Kanzi).arg(map.count(TMapState::Known));
}

void TFrmLevelMap::CountAndShow()
{
    static const THistorySummary noSummary;
    const qint64 now = FNow ? FNow() : HistoryNow();
    const qint64 testDay = FTestDay ? FTestDay() : 0;
    // Both moments must be set before CountLine is called below, which chooses its wording by
    // them.
    FCountedAt = now;
    FJudgedAt = testDay > now ? testDay : now;
    const TMondai rows = FLevelRows ? FLevelRows(CobLevel->currentData().toInt()) : TMondai();
    // Remembered for changeEvent, which recounts once the history has another size.
    FCountedAnswers = Answers().size();
    ImgMap->SetMap(MakeLevelMap(rows, Answers(), FSummary ? FSummary() : noSummary, now, FJudgedAt),
                    TileFamily());
    // The legend points at the map the view holds, so the view has to be given its new map first.
    // The count line and the week-ago label read that map too.
    ImgLegend->SetMap(&ImgMap->Map());
    LblCount->setText(CountLine());
    LblWeekAgo->setText(LevelMapText::WeekAgo.arg(Map().KnownWeekAgo));
    // The details belong to the map before. The emptied kanji label also tells RenewLevelMap that
    // no tile is on show.
    LblTileKanzi->clear();
    ImgTileBusyu->clear();
    LblTileDetail->clear();
}

namespace {

QString mark(bool right)
{
    return right ? LevelMapText::Right : LevelMapText::Wrong;
}

QString answerLine(const THistoryAnswer& a, const QTimeZone& zone)
{
    QString line = LevelMapText::Answer.arg(QDateTime::fromSecsSinceEpoch(a.When, zone).toString(LevelMapText::AnswerDate),
                                            mark(a.busyuRight()), mark(a.NameRight));
    // The missing pick is tested first, since the next branch dereferences it. A right pick adds
    // nothing; a wrong one adds the first name of the radical picked, so names of "A+B" give "A".
    if (!a.Picked)
        line += LevelMapText::NotPicked;
    else if (!a.busyuRight())
        line += LevelMapText::Picked.arg(BusyuName(*a.Picked).section(u'+', 0, 0));
    if (a.Review)
        line += LevelMapText::Review;
    return line;
}

} // namespace

void TFrmLevelMap::ShowTile(int tile)
{
    ImgMap->SetCurrent(tile);
    const TMapTile* t = ImgMap->CurrentTile();
    const TMapGroup* group = ImgMap->CurrentGroup();
    // A map without tiles has no current one; the panel is left as it is, and the group is not
    // touched.
    if (!t)
        return;
    // Set at each tile rather than once, so a kanji font changed in the settings is used from the
    // next tile on.
    LblTileKanzi->setFont(Font::Pixel(56, Settings.KanziFontName));
    LblTileKanzi->setText(t->Kanzi);
    ImgTileBusyu->setPixmap(FTilePicture.Picture(group->Busyu));
    // Here all the radical's names are listed, parted by the separator, unlike in the answer
    // lines, which give only the first.
    QStringList lines{LevelMapText::BusyuNames.arg(BusyuName(group->Busyu).split(u'+').join(LevelMapText::NameSeparator))};
    const QString iti = BusyuItiWord(BusyuItiOf(t->Kanzi, group->Busyu).toInt());
    if (!iti.isEmpty())
        lines << LevelMapText::Iti.arg(iti);
    const QString& state = ByTestDay() ? LevelMapText::StateOnTestDay : LevelMapText::State;
    // The empty string makes a blank line between the state and the last answers.
    lines << state.arg(MapStateLook(t->State).Name) << QString() << LevelMapText::LastAnswers;
    const THistoryAnswers last = LastAnswersTo(Answers(), t->Kanzi, LastAnswersShown);
    if (last.empty())
        lines << LevelMapText::NoAnswers;
    for (const THistoryAnswer& a : last)
        lines << answerLine(a, FZone);
    LblTileDetail->setText(lines.join(u'\n'));
}

// ---- Commands -------------------------------------------------------------

QString TFrmLevelMap::PrintTitle() const
{
    const QString who = FLearnerFullName.isEmpty() ? FLearnerName
                                                   : LevelMapText::PrintFullName.arg(FLearnerName, FLearnerFullName);
    return LevelMapText::PrintTitle.arg(WindowTitle::LevelMap, CobLevel->currentText(), who).trimmed();
}

// The dialog's copies are printed page by page, so the printer itself is
// set to one copy.
void TFrmLevelMap::BtnPrintClick()
{
    if (!messageBoxes().runPrintDialog(*FPrinter, this))
        return;
    PrintJobOptions options;
    // The copies are read before the printer is set to one. With 3 chosen, the job makes the 3
    // itself; a printer still set to 3 would multiply them to 9.
    options.copies = qMax(1, FPrinter->copyCount());
    options.collate = FPrinter->collateCopies();
    FPrinter->setCopyCount(1);
    // Uses the count line and the label text of the map on show without counting again, so the
    // paper agrees with the screen.
    const TLevelMapPage page{PrintTitle(), CountLine() + LevelMapText::PrintSeparator + LblWeekAgo->text(),
                             TileFamily(), [this](int busyu) { return FPrintPictures.Picture(busyu); }};
    FLastPrint = RunSpooledPrintJob(this, *FPrinter, FSendToPrinter, FPrintProgressDelay,
                                    [&](QPagedPaintDevice& device, const PrintProgress& progress) {
                                        // Paints on the device handed in by the spooled job, not
                                        // on FPrinter directly.
                                        return PrintLevelMapJob(device, Map(), page, font(), options, progress);
                                    });
    if (!FLastPrint.refusal.isEmpty())
        ShowWarning(FLastPrint.refusal);
}

void TFrmLevelMap::BtnCloseClick()
{
    close();
}
