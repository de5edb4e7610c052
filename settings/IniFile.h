// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <optional>

// An INI file held in memory: sections and their keys in the order they
// first appeared or were written. Section and key names match regardless
// of letter case. Comment lines (";") and blank lines are not kept.
class TMemIniFile {
public:
    // Reads the text form: every line trimmed; blank and ";" lines skipped;
    // "[name]" opens a section; "key=value" adds a key; lines before the
    // first section are ignored.
    static TMemIniFile FromText(const QString& text);

    // The text form: each section as "[name]", its "key=value" lines and one
    // empty line, every line ended by CR LF.
    QString ToText() const;

    // The value of a present key (possibly empty); nullopt when the section
    // or the key is absent.
    std::optional<QString> Value(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Strict integer conversion; a value that is not a number gives `def`.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Read as an integer: anything but 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Sets a key, appending the section and the key when they are new.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QList<Section> FSections;
};
