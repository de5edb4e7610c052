// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/TMissedList.h"
#include "quiz/MainTexts.h"
#include "quiz/Picture.h"
#include <QEvent>
#include <QHeaderView>
#include <QPixmap>
#include <QApplication>
#include <QStyledItemDelegate>
#include "quiz/StruckName.h"

namespace {

constexpr int kRowHeight = 30;
constexpr int kPictureSize = 26;

QTableWidgetItem* cell(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setToolTip(text);
    return it;
}

// A picture that cannot be read leaves its row without one; the question
// itself has already said why.
QIcon busyuPicture(const QString& file, qreal devicePixelRatio)
{
    const TPicture picture = LoadPicture(file, devicePixelRatio);
    if (picture.problem != TPicture::Problem::None)
        return {};
    return QIcon(PictureInSquare(picture.pixmap, kPictureSize, devicePixelRatio));
}

// The struck cells painted as struck names, with the marks of their row
// where the list has them.
class TStruckCell : public QStyledItemDelegate {
public:
    TStruckCell(const std::vector<std::optional<TNameAlignment>>* marks, QObject* parent)
        : QStyledItemDelegate(parent), FMarks(marks)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!opt.font.strikeOut()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString name = opt.text;
        opt.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        opt.text = name;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor text = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const size_t row = size_t(index.row());
        const std::optional<TNameAlignment> none;
        const bool typed = index.column() == TMissedList::ColTyped && row < FMarks->size();
        PaintStruckName(*painter, textRect, opt.font, text, name, typed ? (*FMarks)[row] : none);
    }

private:
    const std::vector<std::optional<TNameAlignment>>* FMarks;
};

} // namespace

TMissedList::TMissedList(QWidget* parent)
    : QTableWidget(0, ColumnCount, parent)
{
    for (int column : {ColPicked, ColTyped})
        setItemDelegateForColumn(column, new TStruckCell(&FTypedMarks, this));
    setHorizontalHeaderLabels({MainText::MissedKanzi, MainText::MissedBusyu, MainText::MissedIti,
                               MainText::MissedPicked, MainText::MissedTyped});
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(true);
    setIconSize(QSize(kPictureSize, kPictureSize));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false); // Tab leaves the list; the arrows move in it
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FitToFont();
}

void TMissedList::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitToFont();
}

// The headers keep a font of their own, and widths set while they had
// another one were held to its minimum.
void TMissedList::FitToFont()
{
    horizontalHeader()->setFont(font());
    verticalHeader()->setFont(font());
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    setColumnWidth(ColKanzi, 40);
    setColumnWidth(ColBusyu, 150);
    setColumnWidth(ColIti, 100);
    setColumnWidth(ColPicked, 130);
}

int TMissedList::HeightForRows(int rows) const
{
    return 2 * frameWidth() + horizontalHeader()->sizeHint().height() + rows * kRowHeight;
}

void TMissedList::ShowMissed(const std::vector<TMissedMondai>& missed,
                             const std::function<QString(const QString&)>& picture,
                             const QString& kanziFamily)
{
    clearContents();
    FTypedMarks.clear();
    for (const TMissedMondai& m : missed)
        FTypedMarks.push_back(m.TypedMarks);
    setRowCount(static_cast<int>(missed.size()));
    for (int row = 0; row < rowCount(); ++row)
        AddRow(row, missed[row], picture, kanziFamily);
    resizeRowsToContents(); // a long text wraps to a second line
    scrollToTop();
}

void TMissedList::AddRow(int row, const TMissedMondai& m,
                         const std::function<QString(const QString&)>& picture, const QString& kanziFamily)
{
    const TJudgement& j = m.Judgement;
    QFont kanziFont(kanziFamily);
    kanziFont.setPixelSize(kRowHeight - 6);
    QFont struck = font();
    struck.setStrikeOut(true);

    QTableWidgetItem* kanzi = cell(j.Kanzi);
    kanzi->setFont(kanziFont);
    kanzi->setTextAlignment(Qt::AlignCenter);
    setItem(row, ColKanzi, kanzi);

    QTableWidgetItem* busyu = cell(m.BusyuMei);
    busyu->setIcon(busyuPicture(picture(j.SeikaiBusyu), devicePixelRatioF()));
    setItem(row, ColBusyu, busyu);
    setItem(row, ColIti, cell(m.ItiWord));

    QTableWidgetItem* picked = cell(j.PickedSlot == 0 ? MainText::NotPicked : m.PickedBusyuMei);
    if (j.PickedSlot != 0) {
        picked->setIcon(busyuPicture(picture(j.PickedBusyu), devicePixelRatioF()));
        if (!j.BusyuRight)
            picked->setFont(struck);
    }
    setItem(row, ColPicked, picked);

    QTableWidgetItem* typed = cell(j.Typed.isEmpty() ? MainText::NotTyped : j.Typed);
    if (!j.Typed.isEmpty() && !j.NameRight)
        typed->setFont(struck);
    setItem(row, ColTyped, typed);
}
