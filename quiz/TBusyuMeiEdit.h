// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLineEdit>
#include <vector>

// The radical name box. Romaji typed on the keyboard turns into hiragana as
// it is typed, the romaji still waiting for more keys underlined; text that
// an input method commits passes through untouched. Digits never reach the
// box: they pick the radical choices, so the box leaves them to the window.
// Enter finishes the typing and gives returnPressed(), once the input method
// has committed what it was composing.
class TBusyuMeiEdit : public QLineEdit {
public:
    explicit TBusyuMeiEdit(QWidget* parent = nullptr);
    // Finishes the typing: a pending "n" at the end becomes ん.
    void finishRomaji();
    // The romaji left of the cursor still waiting for more keys.
    QString pendingRomaji() const;
    // Underlines the kana of the text shown that `differs` marks (the right
    // name after a wrong one); any change of the text takes the marks away.
    void setMarks(std::vector<bool> differs);
    const std::vector<bool>& marks() const { return FMarks; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void typeKey(QChar key);
    void paintMarks();
    bool FComposing = false; // the input method holds uncommitted text
    std::vector<bool> FMarks;
};
