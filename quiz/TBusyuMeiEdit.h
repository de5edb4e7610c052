#pragma once
#include <QLineEdit>

// The radical name box. Romaji typed on the keyboard turns into hiragana as
// it is typed; text that an input method commits passes through untouched.
class TBusyuMeiEdit : public QLineEdit {
public:
    explicit TBusyuMeiEdit(QWidget* parent = nullptr);
    // Finishes the typing: a pending "n" at the end becomes ん.
    void finishRomaji();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
