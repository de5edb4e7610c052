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

// Converts pending romaji (lower-case ASCII letters and "-"). "-" is the
// long-vowel mark ー; "nn", or "n" before a consonant, is ん; a doubled
// consonant is っ; "x" or "l" before a vowel, "ya", "yu", "yo", "tu", "tsu"
// or "wa" gives the small kana.
TRomajiResult ConvertRomaji(const QString& romaji);

// One key typed into the box: `beforeCursor` is the box text left of the
// cursor, whose trailing ASCII letters are the pending romaji. Gives the new
// text left of the cursor.
QString TypeRomajiKey(const QString& beforeCursor, QChar key);

// The box text when the typing is finished: a pending lone "n" at its end
// becomes ん; any other pending letters stay as they are.
QString FinishRomaji(const QString& text);

// True for the keys the converter takes: ASCII letters and "-".
bool IsRomajiKey(QChar c);
