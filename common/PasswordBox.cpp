// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/PasswordBox.h"
#include <QLineEdit>
#include <QProxyStyle>

namespace {

class PasswordStarStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        // With no delay the last character typed is masked immediately instead of being readable
        // for a moment.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        // Everything else comes from the underlying style, so the box otherwise looks like its
        // neighbours.
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

void MakePasswordBox(QLineEdit* box)
{
    // Comes first, because setEchoMode itself changes the input method hints and attribute set
    // next.
    box->setEchoMode(QLineEdit::Password);
    box->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The box owns its style, which lives as long as the box.
    auto* stars = new PasswordStarStyle;
    stars->setParent(box);
    box->setStyle(stars);
}
