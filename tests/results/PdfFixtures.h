// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printing to PDF files and reading them back with poppler's tools.
#include "common/Fonts.h"
#include "results/SeisekiPrint.h"
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using IntList = QList<int>;

// Skips the test when a tool of poppler-utils is missing.
#define REQUIRE_POPPLER_TOOL(name)                                                        \
    do {                                                                                  \
        if (QStandardPaths::findExecutable(QStringLiteral(name)).isEmpty())               \
            QSKIP(name " (poppler-utils) is not installed");                              \
    } while (false)

// Prints in the program's own faces, not whatever the system picks for
// their names. SEISEKI_KEEP_PDF=1 keeps the printed files to look at.
inline void PreparePrintTests(QTemporaryDir& dir)
{
    InstallFontSubstitutions();
    if (qEnvironmentVariableIsSet("SEISEKI_KEEP_PDF")) {
        dir.setAutoRemove(false);
        qInfo("PDF files in %s", qPrintable(dir.path()));
    }
}

inline QFont WindowFont()
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    return f;
}

inline SeisekiPrintSource Source()
{
    SeisekiPrintSource s;
    s.userName = QStringLiteral("taro");
    s.windowFont = WindowFont();
    return s;
}

// A 600-dpi printer writing a PDF file, A4 upright unless told.
inline std::unique_ptr<QPrinter> PdfPrinter(const QString& path, const QPageSize& size = QPageSize(QPageSize::A4),
                                            QPageLayout::Orientation o = QPageLayout::Portrait)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(600);
    printer->setPageSize(size);
    printer->setPageOrientation(o);
    return printer;
}

// The text of a PDF's pages, one entry per page.
inline QStringList PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// pdftotext turns blanks (the ideographic ones too) into layout; compare
// texts without any.
inline QString Squeezed(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

inline bool PageHas(const QString& page, const QString& text)
{
    return Squeezed(page).contains(Squeezed(text));
}

// One word of a PDF page and its box, in points from the page's top-left.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of a page of a PDF as pdftotext places them: a word's box
// spans its glyphs' advances, whether or not a clip hides part of them.
inline QList<PdfWord> PdfWords(const QString& path, int page = 1)
{
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                          QStringLiteral("-l"), n, path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (QRegularExpressionMatchIterator it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// A part of a page of a PDF at `dpi` dots per inch; `part` in pixels of
// the whole page at that resolution.
inline QImage PdfPageImage(const QString& path, const QRect& part, int page = 1, int dpi = 600)
{
    const QString prefix = path + QStringLiteral("-page");
    auto n = [](int v) { return QString::number(v); };
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), n(dpi), QStringLiteral("-f"), n(page), QStringLiteral("-l"), n(page),
             QStringLiteral("-x"), n(part.x()), QStringLiteral("-y"), n(part.y()), QStringLiteral("-W"),
             n(part.width()), QStringLiteral("-H"), n(part.height()), QStringLiteral("-singlefile"),
             QStringLiteral("-png"), path, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The dark runs (grey below 128) along a line of pixels: their widths.
inline IntList DarkRuns(const QList<int>& greys)
{
    IntList runs;
    int run = 0;
    for (int g : greys) {
        if (g < 128) {
            ++run;
        } else if (run > 0) {
            runs.append(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.append(run);
    return runs;
}
