// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TDateBox.h"
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>


// Pairs a check box with a date edit so that a date can also be absent. The date edit starts at
// today's date but disabled, and the toggled signal alone switches it afterwards, so text() and
// setText() need only deal with the tick and the date.
TDateBox::TDateBox(const QString& caption, QWidget* parent)
    : QWidget(parent), FCheck(new QCheckBox(caption, this)), FDate(new QDateEdit(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FCheck);
    row->addWidget(FDate);
    row->addStretch();
    FDate->setCalendarPopup(true);
    FDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // Read out without the key of the caption's "(&K)"; the date's own text
    // box is what the focus rests on.
    const QString name = QString(caption).remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    FDate->setAccessibleName(name);
    if (auto* text = FDate->findChild<QLineEdit*>())
        text->setAccessibleName(name);
    FDate->setDate(QDate::currentDate());
    FDate->setEnabled(false);
    setFocusProxy(FCheck);
    connect(FCheck, &QCheckBox::toggled, FDate, &QWidget::setEnabled);
}

QString TDateBox::text() const
{
    return FCheck->isChecked() ? FDate->date().toString(Qt::ISODate) : QString();
}

void TDateBox::setText(const QString& text)
{
    const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    // Ticking the box also enables the date through the toggled signal. An invalid text only
    // clears the tick: the date edit keeps its last date, which shows again when the user ticks
    // the box.
    FCheck->setChecked(date.isValid());
    if (date.isValid())
        FDate->setDate(date);
}
