// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/RomajiKana.h"
#include <QHash>
#include <QStringList>

namespace {

// Syllables and the kana they spell. The longest spelling that matches wins.
const QHash<QString, QString>& syllables()
{
    // Built once, on the first call, and shared by later ones. Keys are lower case, so a lookup
    // needs lowered text.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // Takes one kana character for each vowel in the order a, i, u, e, o, so the string must
        // hold five. In the "y" row the two dots leave out "yi" and "ye", which are added
        // separately below.
        auto row = [&t](const char* consonant, const char* kana) {
            const QString k = QString::fromUtf8(kana);
            const char* vowels[] = {"a", "i", "u", "e", "o"};
            for (int v = 0; v < 5; ++v)
                if (k[v] != u'・')
                    t.insert(QLatin1String(consonant) + QLatin1String(vowels[v]), QString(k[v]));
        };
        auto add = [&t](const char* romaji, const char* kana) {
            t.insert(QLatin1String(romaji), QString::fromUtf8(kana));
        };
        // Vowel rows: the kana for a, i, u, e, o ("・" for none).
        row("", "あいうえお");
        row("k", "かきくけこ");
        row("g", "がぎぐげご");
        row("s", "さしすせそ");
        row("z", "ざじずぜぞ");
        row("t", "たちつてと");
        row("d", "だぢづでど");
        row("n", "なにぬねの");
        row("h", "はひふへほ");
        row("b", "ばびぶべぼ");
        row("p", "ぱぴぷぺぽ");
        row("m", "まみむめも");
        row("y", "や・ゆ・よ");
        row("r", "らりるれろ");
        row("w", "わ・・・を");
        row("x", "ぁぃぅぇぉ");
        row("l", "ぁぃぅぇぉ");
        row("c", "かしくせこ");
        // Other spellings of the same sounds.
        add("shi", "し"); add("chi", "ち"); add("tsu", "つ"); add("fu", "ふ");
        add("ji", "じ"); add("wi", "うぃ"); add("wu", "う"); add("we", "うぇ");
        add("yi", "い"); add("ye", "いぇ"); add("wyi", "ゐ"); add("wye", "ゑ");
        add("she", "しぇ"); add("che", "ちぇ"); add("je", "じぇ");
        add("nn", "ん"); add("xn", "ん"); add("n'", "ん");
        // A consonant followed by a small vowel: the sounds of loanwords.
        const struct { const char* consonant; const char* kana; } small[] = {
            {"q", "くぁ,くぃ,く,くぇ,くぉ"}, {"kw", "くぁ,くぃ,くぅ,くぇ,くぉ"},
            {"gw", "ぐぁ,ぐぃ,ぐぅ,ぐぇ,ぐぉ"}, {"sw", "すぁ,すぃ,すぅ,すぇ,すぉ"},
            {"ts", "つぁ,つぃ,つ,つぇ,つぉ"}, {"th", "てゃ,てぃ,てゅ,てぇ,てょ"},
            {"dh", "でゃ,でぃ,でゅ,でぇ,でょ"}, {"tw", "とぁ,とぃ,とぅ,とぇ,とぉ"},
            {"dw", "どぁ,どぃ,どぅ,どぇ,どぉ"}, {"wh", "うぁ,うぃ,う,うぇ,うぉ"},
            {"f", "ふぁ,ふぃ,ふ,ふぇ,ふぉ"}, {"fy", "ふゃ,ふぃ,ふゅ,ふぇ,ふょ"},
            {"v", "ゔぁ,ゔぃ,ゔ,ゔぇ,ゔぉ"}, {"vy", "ゔゃ,ゔぃ,ゔゅ,ゔぇ,ゔょ"},
        };
        const char* const vowels[] = {"a", "i", "u", "e", "o"};
        for (const auto& c : small) {
            // These sounds can take two characters, so commas separate them instead of position.
            // Each list needs five parts: "kw" with "i" picks the second, くぃ.
            const QStringList kana = QString::fromUtf8(c.kana).split(u',');
            for (int v = 0; v < 5; ++v)
                t.insert(QLatin1String(c.consonant) + QLatin1String(vowels[v]), kana[v]);
        }
        // Small kana.
        add("xya", "ゃ"); add("xyu", "ゅ"); add("xyo", "ょ");
        add("lya", "ゃ"); add("lyu", "ゅ"); add("lyo", "ょ");
        add("xyi", "ぃ"); add("xye", "ぇ"); add("lyi", "ぃ"); add("lye", "ぇ");
        add("xtu", "っ"); add("ltu", "っ"); add("xtsu", "っ"); add("ltsu", "っ");
        add("xwa", "ゎ"); add("lwa", "ゎ");
        // Contracted sounds: consonant + y + a/u/o (and e for some).
        const struct { const char* romaji; const char* kana; } yoon[] = {
            {"ky", "き"}, {"gy", "ぎ"}, {"sy", "し"}, {"zy", "じ"}, {"jy", "じ"},
            {"ty", "ち"}, {"cy", "ち"}, {"dy", "ぢ"}, {"ny", "に"}, {"hy", "ひ"},
            {"by", "び"}, {"py", "ぴ"}, {"my", "み"}, {"ry", "り"},
        };
        // き under "ky" gives きゃ, きゅ, きょ, きぃ and きぇ.
        for (const auto& y : yoon) {
            const QString base = QString::fromUtf8(y.kana);
            const QString r = QLatin1String(y.romaji);
            t.insert(r + u'a', base + u'ゃ');
            t.insert(r + u'u', base + u'ゅ');
            t.insert(r + u'o', base + u'ょ');
            t.insert(r + u'i', base + u'ぃ');
            t.insert(r + u'e', base + u'ぇ');
        }
        const struct { const char* romaji; const char* kana; } yoon2[] = {
            {"sh", "し"}, {"ch", "ち"}, {"j", "じ"},
        };
        // Only a, u and o are made here; the i and e forms, such as "shi" and "she", were added
        // singly above.
        for (const auto& y : yoon2) {
            const QString base = QString::fromUtf8(y.kana);
            const QString r = QLatin1String(y.romaji);
            t.insert(r + u'a', base + u'ゃ');
            t.insert(r + u'u', base + u'ゅ');
            t.insert(r + u'o', base + u'ょ');
        }
        return t;
    }();
    return table;
}

// Every proper beginning of a spelling, so that "k" or "ky" wait for more.
const QHash<QString, bool>& beginnings()
{
    // Derived from the table, so a new spelling needs no second entry: "kya" yields "k" and "ky".
    // Only the keys matter; the stored value is always true.
    static const QHash<QString, bool> set = [] {
        QHash<QString, bool> b;
        for (auto it = syllables().cbegin(); it != syllables().cend(); ++it)
            for (int len = 1; len < it.key().size(); ++len)
                b.insert(it.key().left(len), true);
        return b;
    }();
    return set;
}

bool isVowel(QChar c)
{
    return QStringView(u"aiueo").contains(c);
}

bool isConsonant(QChar c)
{
    return c >= u'a' && c <= u'z' && !isVowel(c);
}

} // namespace

bool IsRomajiKey(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'\'';
}

// Reads from the left and at each place tries a long vowel mark, a whole spelling, a wait for more
// keys, and last a single character. What is left at a wait is returned as Pending, in lower case.
// "kanji" becomes か, then ん because "nj" starts no spelling, then じ.
TRomajiResult ConvertRomaji(const QString& romaji)
{
    const QString s = romaji.toLower();
    TRomajiResult r;
    int i = 0;
    while (i < s.size()) {
        const QStringView rest = QStringView(s).mid(i);
        if (rest[0] == u'-') {
            r.Kana += u'ー';
            ++i;
            continue;
        }
        int matched = 0;
        // The longest keys, such as "xtsu", have four letters. A longer spelling in the table
        // would need a higher limit here to be found.
        for (int len = qMin<int>(4, rest.size()); len >= 1 && !matched; --len)
            if (syllables().contains(rest.left(len).toString()))
                matched = len;
        if (matched) {
            r.Kana += syllables().value(rest.left(matched).toString());
            i += matched;
            continue;
        }
        // Tests the whole remainder, not just its first letters: "ky" at the end waits, while "kt"
        // goes on to the rules below.
        if (beginnings().contains(rest.toString()))
            break; // wait for more keys
        // "n" before a vowel, a second "n" or an apostrophe has already matched as a spelling.
        // "ny" is left out because it belongs to sounds such as にゃ.
        if (rest.size() >= 2 && rest[0] == u'n' && rest[1] != u'y') {
            r.Kana += u'ん';
        } else if (rest.size() >= 2 && isConsonant(rest[0])
                   && (rest[1] == rest[0] || (rest[0] == u't' && rest[1] == u'c'))) {
            // Only the first of the two letters is used up, so the second still begins its own
            // syllable: "kka" gives っか and "tchi" gives っち.
            r.Kana += u'っ';
        } else {
            // A character that fits no rule is kept as it is, so the loop still moves forward and
            // no input is lost.
            r.Kana += rest[0];
        }
        ++i;
    }
    r.Pending = s.mid(i);
    return r;
}

namespace {

// Walks back over the ASCII letters at the end of the text. Kana, digits, hyphens and apostrophes
// stop it, so the kana already made are not converted again.
qsizetype pendingStart(const QString& text)
{
    qsizetype start = text.size();
    while (start > 0 && text[start - 1].unicode() < 128 && text[start - 1].isLetter())
        --start;
    return start;
}

} // namespace

QString TypeRomajiKey(const QString& beforeCursor, QChar key)
{
    const qsizetype start = pendingStart(beforeCursor);
    // A key outside romaji ends the syllable, so a waiting "n" becomes ん first: "かn" and "。" give
    // "かん。".
    if (!IsRomajiKey(key))
        return FinishRomaji(beforeCursor) + key;
    // "nn'" is ん as "n'" is: the apostrophe only ends the ん.
    if (key == u'\'' && start == beforeCursor.size() && beforeCursor.endsWith(u'ん'))
        return beforeCursor;
    // Only the trailing letters and the new key are converted. "かn" with "a" gives "かな"; with "k"
    // it gives "かんk", where the "k" waits in turn.
    const TRomajiResult r = ConvertRomaji(beforeCursor.mid(start) + key);
    return beforeCursor.left(start) + r.Kana + r.Pending;
}

QString FinishRomaji(const QString& text)
{
    // Spaces at the end are looked past but kept, so "かn " becomes "かん ".
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    const qsizetype start = pendingStart(text.left(end));
    // The trailing letters must be exactly one "n" in either case; a longer run such as "ky" stays
    // as typed.
    if (QStringView(text).mid(start, end - start).compare(u"n", Qt::CaseInsensitive) == 0)
        return text.left(start) + u'ん' + text.mid(end);
    return text;
}

qsizetype PendingRomajiLength(const QString& beforeCursor)
{
    const qsizetype start = pendingStart(beforeCursor);
    // Counts only the letters still waiting, not the whole run: "kak" gives 1, because "ka"
    // already converts.
    return ConvertRomaji(beforeCursor.mid(start)).Pending.size();
}

QString AnswerText(const QString& boxText)
{
    // A lone final "n" counts as ん, so an answer can be judged without typing it twice.
    return FinishRomaji(boxText).trimmed();
}

QString WithoutDigits(const QString& text)
{
    QString kept;
    for (QChar c : text)
        if (!c.isDigit())
            kept += c;
    return kept;
}
