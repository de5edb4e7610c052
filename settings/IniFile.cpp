// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"

namespace {

// Trims blanks and control characters only, so that a full-width space
// belonging to a value stays.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a value would start a new line of the file on
// reading; it is written as a blank instead.
QString oneLine(QString value)
{
    for (QChar& c : value) {
        if (c == u'\r' || c == u'\n' || c.unicode() == 0)
            c = u' ';
    }
    return value;
}

} // namespace

TMemIniFile TMemIniFile::FromText(const QString& text)
{
    TMemIniFile ini;
    Section* current = nullptr;
    for (const QString& raw : SplitLines(text)) {
        const QString line = trimBlanks(raw);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = trimBlanks(line.mid(1, line.size() - 2));
            current = ini.findSection(name);
            if (!current) {
                ini.FSections.append(Section{name, {}});
                current = &ini.FSections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq < 0)
            continue;
        const QString key = trimBlanks(line.left(eq));
        if (!key.isEmpty())
            current->entries.append(Entry{key, trimBlanks(line.mid(eq + 1))});
    }
    return ini;
}

QString TMemIniFile::ToText() const
{
    QStringList lines;
    for (const Section& s : FSections) {
        lines.append(u'[' + s.name + u']');
        for (const Entry& e : s.entries)
            lines.append(e.key + u'=' + e.value);
        lines.append(QString());
    }
    return JoinLines(lines);
}

TMemIniFile::Section* TMemIniFile::findSection(const QString& name)
{
    for (Section& s : FSections) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

const TMemIniFile::Section* TMemIniFile::findSection(const QString& name) const
{
    return const_cast<TMemIniFile*>(this)->findSection(name);
}

std::optional<QString> TMemIniFile::Value(const QString& section, const QString& key) const
{
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries) {
            if (sameName(e.key, key))
                return e.value;
        }
    }
    return std::nullopt;
}

QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return Value(section, key).value_or(def);
}

int TMemIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const std::optional<QString> v = Value(section, key);
    if (!v)
        return def;
    return TryStrToInt(*v).value_or(def);
}

bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Section* s = findSection(section);
    if (!s) {
        FSections.append(Section{section, {}});
        s = &FSections.last();
    }
    for (Entry& e : s->entries) {
        if (sameName(e.key, key)) {
            e.value = oneLine(value);
            return;
        }
    }
    s->entries.append(Entry{key, oneLine(value)});
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
