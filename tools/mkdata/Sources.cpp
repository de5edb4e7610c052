// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

QByteArray Gunzip(const QString& gzPath)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), gzPath});
    if (!gzip.waitForFinished(-1) || gzip.exitStatus() != QProcess::NormalExit || gzip.exitCode() != 0)
        Fail(QStringLiteral("gzip -dc %1 failed").arg(gzPath));
    return gzip.readAllStandardOutput();
}

// Reads the elements of one <character> block that we need.
void ReadCharacterField(QXmlStreamReader& xml, QString& literal, KanjidicEntry& entry)
{
    const auto name = xml.name();
    const auto attrs = xml.attributes();
    if (name == u"literal") {
        literal = xml.readElementText();
    } else if (name == u"rad_value" && attrs.value("rad_type") == u"classical") {
        entry.classical = xml.readElementText().toInt();
    } else if (name == u"q_code" && attrs.value("qc_type") == u"skip"
               && !attrs.hasAttribute("skip_misclass") && entry.skip.isEmpty()) {
        entry.skip = xml.readElementText();
    } else if (name == u"grade") {
        entry.grade = xml.readElementText().toInt();
    }
}

TreeNode ToTree(const QJsonObject& object)
{
    TreeNode node;
    node.element = object.value("element").toString();
    for (const QJsonValue& child : object.value("g").toArray())
        node.children.append(ToTree(child.toObject()));
    return node;
}

} // namespace

QHash<QString, KanjidicEntry> ReadKanjidic(const QString& gzPath)
{
    QHash<QString, KanjidicEntry> entries;
    QXmlStreamReader xml(Gunzip(gzPath));
    QString literal;
    KanjidicEntry entry;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"character") {
                literal.clear();
                entry = {};
            } else {
                ReadCharacterField(xml, literal, entry);
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"character") {
            entries.insert(literal, entry);
        }
    }
    if (xml.hasError())
        Fail(QStringLiteral("%1: %2").arg(gzPath, xml.errorString()));
    return entries;
}

QStringList ReadLevelList(const QString& packageDir, const QString& listName)
{
    const QString path = packageDir + "/lib/data/kanken." + listName + ".json";
    const QJsonDocument doc = QJsonDocument::fromJson(ReadBytes(path));
    if (!doc.isArray() || doc.array().isEmpty())
        Fail(QStringLiteral("%1 is not a list of kanji").arg(path));
    QStringList kanji;
    for (const QJsonValue& value : doc.array())
        kanji.append(value.toString());
    return kanji;
}

TreeNode ReadTree(const QString& packageDir, const QString& kanji)
{
    const QString hex = QString::number(kanji.toUcs4().value(0), 16).rightJustified(5, '0');
    QFile file(packageDir + "/dist/data/kanji-tree/" + hex + ".json");
    if (!file.open(QIODevice::ReadOnly))
        return TreeNode{kanji, {}};
    return ToTree(QJsonDocument::fromJson(file.readAll()).object());
}
