// SPDX-License-Identifier: GPL-3.0-or-later
// A seat and a server that takes only TLS: with the server's certificate as
// its authority and verify-full the seat registers and logs on; it refuses
// a server whose certificate another authority signed or that is reached
// by a name the certificate does not hold; without TLS the server lets
// nobody in.
#include "ServerFixture.h"
#include <QProcess>
#include <QtTest>
#include <pwd.h>
#include <unistd.h>

namespace {

// A certificate that signed itself for "localhost", and its key, in `dir`
// (the key readable by the server's user only); false without openssl.
bool makeCertificate(const QString& dir, const QString& name)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost"), QStringLiteral("-keyout"),
                   dir + u'/' + name + QStringLiteral(".key"), QStringLiteral("-out"),
                   dir + u'/' + name + QStringLiteral(".crt")});
    // waitForFinished is also false when openssl could not be started, so a missing program ends
    // here as well as a failed one.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return false;
    const QByteArray key = QFile::encodeName(dir + u'/' + name + QStringLiteral(".key"));
    // PostgreSQL does not run as root and refuses a key file owned by an unrelated user, so under
    // root the key is handed to nobody. An ordinary user keeps the key as openssl made it.
    if (::geteuid() == 0)
        if (const passwd* nobody = ::getpwnam("nobody"))
            return ::chown(key.constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    return true;
}

} // namespace

class TstServerTls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(FCertificates.isValid());
        // QTemporaryDir opens its folder to the owner only; without read and search for others, a
        // server running as nobody could not reach its certificate and key.
        QFile::setPermissions(FCertificates.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::ExeOther);
        // Both pairs must exist before the server starts, since its settings name server.crt and
        // server.key. The server never gets the "other" pair, which serves only as a wrong
        // authority. A skip here skips every test of the class.
        if (!makeCertificate(FCertificates.path(), QStringLiteral("server"))
            || !makeCertificate(FCertificates.path(), QStringLiteral("other")))
            QSKIP("openssl could not make a certificate");
        const QString path = FCertificates.path();
        // A hostssl rule matches only connections made over TLS, so a plain one from the same
        // address finds no rule here to let it in.
        HOTARU_START_SERVER(FFixture,
                            QStringList{QStringLiteral("ssl = on"),
                                        QStringLiteral("ssl_cert_file = '%1/server.crt'").arg(path),
                                        QStringLiteral("ssl_key_file = '%1/server.key'").arg(path)},
                            QStringLiteral("hostssl all all 127.0.0.1/32 scram-sha-256"));
    }
    void cleanupTestCase() { FFixture.Stop(); }

    void seatsOverTls_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("tlsMode");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<int>("outcome");
        const int done = int(TStoreOutcome::Done), unreachable = int(TStoreOutcome::Unreachable);
        QTest::newRow("verify-full, the server's own certificate") << "localhost" << "verify-full" << "server" << done;
        QTest::newRow("verify-ca") << "localhost" << "verify-ca" << "server" << done;
        QTest::newRow("require, nothing checked") << "127.0.0.1" << "require" << "" << done;
        QTest::newRow("another authority") << "localhost" << "verify-full" << "other" << unreachable;
        // The same server and authority as in the first row; only the host differs, so the name
        // check alone decides.
        QTest::newRow("a name the certificate does not hold") << "127.0.0.1" << "verify-full" << "server"
                                                              << unreachable;
        // Here the server does answer and turns the seat away, hence NotAllowed and not
        // Unreachable.
        QTest::newRow("no TLS: the server lets nobody in") << "127.0.0.1" << "disable" << "" << int(TStoreOutcome::NotAllowed);
    }
    void seatsOverTls()
    {
        QFETCH(QString, host);
        QFETCH(QString, tlsMode);
        QFETCH(QString, caFile);
        QFETCH(int, outcome);
        TServerSettings settings = FFixture.Settings();
        settings.Host = host;
        settings.TlsMode = tlsMode;
        if (!caFile.isEmpty())
            settings.CaFile = FCertificates.filePath(caFile + QStringLiteral(".crt"));
        QTemporaryDir journals;
        TServerStore store(settings, journals.path(), QStringLiteral("seat"), {5000, 5000});
        const TStoreReply<TLogonInfo> r = store.CreateUser(UniqueName(QStringLiteral("tls")), RandomPassword());
        QVERIFY2(int(r.Outcome) == outcome, qPrintable(r.Reason));
        if (r.ok())
            QVERIFY(store.SaveSet(TStoreSet{QUuid::createUuid(), std::nullopt, {}}).ok());
    }

private:
    // Declared before the fixture and so destroyed after it: the folder outlasts the server that
    // uses its files.
    QTemporaryDir FCertificates;
    TServerFixture FFixture;
};

QTEST_GUILESS_MAIN(TstServerTls)
#include "tst_servertls.moc"
