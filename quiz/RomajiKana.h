// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Romaji typed into the radical name box becomes hiragana as it is typed.
// The box keeps the romaji that cannot be decided yet ("k", "sh", "n") at
// its end; each new key is appended to that pending romaji and the whole is
// converted again.
struct TRomajiResult {
    QString Kana;     // decided text (kana, or letters that spell nothing)
    QString Pending;  // romaji still waiting for more keys
};

// Converts pending romaji (lower-case ASCII letters, "-" and "'"). "-" is
// the long-vowel mark ー; "nn", "n'", or "n" before a consonant, is ん; a
// doubled consonant is っ; "x" or "l" before a vowel, "ya", "yu", "yo", "tu",
// "tsu" or "wa" gives the small kana; the spellings of loanword sounds
// ("fa", "qa", "kwa", "tsa", "wha", "thi", "dhi", "va", "ye" ...) give a kana
// and a small vowel, as everyday input methods spell them.
TRomajiResult ConvertRomaji(const QString& romaji);

// One key typed into the box: `beforeCursor` is the box text left of the
// cursor, whose trailing ASCII letters are the pending romaji. Gives the new
// text left of the cursor. A key that is not romaji (a blank, a sign) ends
// the pending romaji first, as an input method does: a lone "n" becomes ん.
QString TypeRomajiKey(const QString& beforeCursor, QChar key);

// The box text when the typing is finished: a pending lone "n" at its end
// (blanks after it aside) becomes ん; any other pending letters stay.
QString FinishRomaji(const QString& text);

// How many characters at the end of `beforeCursor` are romaji still waiting
// for more keys (the box shows them underlined).
qsizetype PendingRomajiLength(const QString& beforeCursor);

// The name as judged: the finished box text without leading and trailing
// blanks (ASCII or full width).
QString AnswerText(const QString& boxText);

// `text` without its digits (ASCII or full width): digits pick choices and
// never reach the name box.
QString WithoutDigits(const QString& text);

// True for the keys the converter takes: ASCII letters, "-" and "'".
bool IsRomajiKey(QChar c);
