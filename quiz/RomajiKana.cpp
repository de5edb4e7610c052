#include "quiz/RomajiKana.h"
#include <QHash>

namespace {

// Syllables and the kana they spell. The longest spelling that matches wins.
const QHash<QString, QString>& syllables()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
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
        row("c", "か・く・こ");
        // Other spellings of the same sounds.
        add("shi", "し"); add("chi", "ち"); add("tsu", "つ"); add("fu", "ふ");
        add("ji", "じ"); add("wi", "うぃ"); add("we", "うぇ"); add("ye", "いぇ");
        add("fa", "ふぁ"); add("fi", "ふぃ"); add("fe", "ふぇ"); add("fo", "ふぉ");
        add("va", "ゔぁ"); add("vi", "ゔぃ"); add("vu", "ゔ"); add("ve", "ゔぇ"); add("vo", "ゔぉ");
        add("she", "しぇ"); add("che", "ちぇ"); add("je", "じぇ");
        add("thi", "てぃ"); add("dhi", "でぃ"); add("twu", "とぅ"); add("dwu", "どぅ");
        add("nn", "ん"); add("xn", "ん");
        // Small kana.
        add("xya", "ゃ"); add("xyu", "ゅ"); add("xyo", "ょ");
        add("lya", "ゃ"); add("lyu", "ゅ"); add("lyo", "ょ");
        add("xtu", "っ"); add("ltu", "っ"); add("xtsu", "っ"); add("ltsu", "っ");
        add("xwa", "ゎ"); add("lwa", "ゎ");
        // Contracted sounds: consonant + y + a/u/o (and e for some).
        const struct { const char* romaji; const char* kana; } yoon[] = {
            {"ky", "き"}, {"gy", "ぎ"}, {"sy", "し"}, {"zy", "じ"}, {"jy", "じ"},
            {"ty", "ち"}, {"cy", "ち"}, {"dy", "ぢ"}, {"ny", "に"}, {"hy", "ひ"},
            {"by", "び"}, {"py", "ぴ"}, {"my", "み"}, {"ry", "り"},
        };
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
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-';
}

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
        for (int len = qMin<int>(4, rest.size()); len >= 1 && !matched; --len)
            if (syllables().contains(rest.left(len).toString()))
                matched = len;
        if (matched) {
            r.Kana += syllables().value(rest.left(matched).toString());
            i += matched;
            continue;
        }
        if (beginnings().contains(rest.toString()))
            break; // wait for more keys
        if (rest.size() >= 2 && rest[0] == u'n' && rest[1] != u'y') {
            r.Kana += u'ん';
        } else if (rest.size() >= 2 && isConsonant(rest[0])
                   && (rest[1] == rest[0] || (rest[0] == u't' && rest[1] == u'c'))) {
            r.Kana += u'っ';
        } else {
            r.Kana += rest[0];
        }
        ++i;
    }
    r.Pending = s.mid(i);
    return r;
}

namespace {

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
    const TRomajiResult r = ConvertRomaji(beforeCursor.mid(start) + key);
    return beforeCursor.left(start) + r.Kana + r.Pending;
}

QString FinishRomaji(const QString& text)
{
    const qsizetype start = pendingStart(text);
    if (QStringView(text).mid(start).compare(u"n", Qt::CaseInsensitive) == 0)
        return text.left(start) + u'ん';
    return text;
}
