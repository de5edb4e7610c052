// SPDX-License-Identifier: GPL-3.0-or-later
// A print job reaches its file or the print system only whole: a stopped
// job leaves a file printed to as it was and sends nothing.
#include "results/PrintSpool.h"
#include "results/SeisekiPrint.h"
#include "PdfFixtures.h"
#include "SeisekiFixtures.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TstPrintSpool : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A table of three pages, stopped after `stopAt` of them (-1: never).
    static PrintJobResult PrintTable(QPagedPaintDevice& device, int stopAt)
    {
        return PrintSeisekiTableJob(device, ShowSeisekiTable(UserText(ManyRecords(80))), Source(),
                                    PrintJobOptions{}, [stopAt](int done, int) { return done != stopAt; });
    }
    static QStringList FilesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase() { PreparePrintTests(FDir); }

    // Printing to a file that is there already: a stopped job keeps it as it
    // was and leaves nothing beside it; a finished one replaces it whole.
    void printToFile_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::newRow("stopped before the first page") << 0;
        QTest::newRow("stopped after two pages") << 2;
        QTest::newRow("finished") << -1;
    }
    void printToFile()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        QFETCH(int, stopAt);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("results.pdf"));
        WriteFile(path, "the file printed last week");
        auto printer = PdfPrinter(path);
        bool delivered = false;
        {
            const std::unique_ptr<TPrintSpool> spool =
                SpoolFor(*printer, [](const QPrinter&, const QString&) { return false; });
            QPagedPaintDevice* device = spool->Open(*printer);
            QVERIFY(device);
            const PrintJobResult r = PrintTable(*device, stopAt);
            QCOMPARE(r.stopped, stopAt >= 0);
            if (r.printed())
                delivered = spool->Deliver();
        }
        QCOMPARE(FilesIn(folder.path()), QStringList{QStringLiteral("results.pdf")});
        if (stopAt >= 0) {
            QCOMPARE(ReadFile(path), QByteArray("the file printed last week"));
        } else {
            QVERIFY(delivered);
            QCOMPARE(PdfPages(path).size(), 3);
        }
    }

    // A job for a printer goes to the print system only when finished, as
    // one whole PDF file, and its spool file is gone afterwards.
    void printToPrintSystem_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("taken");
        QTest::newRow("stopped") << 1 << true;
        QTest::newRow("finished, taken") << -1 << true;
        QTest::newRow("finished, refused by the print system") << -1 << false;
    }
    void printToPrintSystem()
    {
        REQUIRE_POPPLER_TOOL("pdftotext");
        QFETCH(int, stopAt);
        QFETCH(bool, taken);
        auto layout = PdfPrinter(FDir.filePath(QStringLiteral("unused.pdf")));
        QStringList sent;
        int pagesSent = 0;
        bool delivered = false;
        {
            TPrintSpool spool([&](const QString& pdfPath) {
                sent.append(pdfPath);
                pagesSent = int(PdfPages(pdfPath).size());
                return taken;
            });
            QPagedPaintDevice* device = spool.Open(*layout);
            QVERIFY(device);
            if (PrintTable(*device, stopAt).printed())
                delivered = spool.Deliver();
        }
        QCOMPARE(delivered, stopAt < 0 && taken);
        QCOMPARE(sent.size(), stopAt < 0 ? 1 : 0);
        if (!sent.isEmpty()) {
            QCOMPARE(pagesSent, 3);
            QVERIFY(!QFile::exists(sent.first()));
        }
        QVERIFY(!QFile::exists(FDir.filePath(QStringLiteral("unused.pdf"))));
    }

    // A file that cannot be written to, or none named, gives no device,
    // and no job begins.
    void unwritableFileGivesNoDevice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << QStringLiteral("no/such/folder/results.pdf");
        QTest::newRow("no name") << QString();
    }
    void unwritableFileGivesNoDevice()
    {
        QFETCH(QString, name);
        auto printer = PdfPrinter(name.isEmpty() ? name : FDir.filePath(name));
        bool sent = false;
        const std::unique_ptr<TPrintSpool> spool =
            SpoolFor(*printer, [&sent](const QPrinter&, const QString&) { return sent = true; });
        QVERIFY(!spool->Open(*printer));
        QVERIFY(!spool->Deliver());
        QVERIFY(!sent);
    }
};

QTEST_MAIN(TstPrintSpool)
#include "tst_print_spool.moc"
