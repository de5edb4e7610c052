#include "settings/TUpDown.h"
#include "common/ErrorReport.h"
#include "common/StrictInt.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TUpDown::TUpDown(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), m_associate(associate), m_min(min), m_max(max)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    ConnectGuarded(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    ConnectGuarded(m_down, &QToolButton::clicked, this, [this] { Step(-1); });

    // The number box: centred, plain digits, no Japanese input.
    associate->setAlignment(Qt::AlignCenter);
    associate->setAttribute(Qt::WA_InputMethodEnabled, false);
    associate->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
    associate->installEventFilter(this);
}

void TUpDown::Step(int delta)
{
    const std::optional<int> current = TryStrToInt(m_associate->text().trimmed());
    const long long value = current ? std::clamp<long long>(static_cast<long long>(*current) + delta, m_min, m_max)
                                    : m_min;
    m_associate->setText(QString::number(value));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
