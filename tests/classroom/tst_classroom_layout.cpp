// SPDX-License-Identifier: GPL-3.0-or-later
// The room of the README in which no learner can change another's files,
// with real accounts that the test makes (and removes): a teacher and two
// learners. Learner A, with the program's own code (as a copy of it with
// A's own teacher's password would) and by hand, tries every change of
// learner B's files there is, and each one fails, B's files staying byte
// for byte; the teacher then resets B's password, and B logs on with it.
// Needs root (it makes accounts); skipped with a message otherwise.
#include "common/FileKind.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every file of the folder with its owner, group, mode and bytes.
QMap<QString, QString> Files(const QString& folder)
{
    QMap<QString, QString> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat st {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
        QFile f(info.filePath());
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        files.insert(info.fileName(), QStringLiteral("%1:%2 %3 %4")
                                          .arg(st.st_uid)
                                          .arg(st.st_gid)
                                          .arg(st.st_mode & 07777, 4, 8, QChar(u'0'))
                                          .arg(QString::fromLatin1(bytes.toHex())));
    }
    return files;
}

} // namespace

class TstClassroomLayout : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_suffix;
    QString m_teacher, m_a, m_b, m_teachers, m_class;
    QString m_program, m_user;
    QStringList m_madeUsers, m_madeGroups;

    static bool Run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    static QString Said(const QMap<QString, QString>& steps)
    {
        QStringList lines;
        for (auto it = steps.begin(); it != steps.end(); ++it)
            lines.append(it.key() + QStringLiteral(" = ") + it.value());
        return lines.join(QStringLiteral(" | "));
    }

    // The agent's steps, run as `account`: step -> result.
    QMap<QString, QString> As(const QString& account, const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=") + account,
                                                      QStringLiteral("--regid=") + account, QStringLiteral("--init-groups"),
                                                      QStringLiteral(LAYOUT_AGENT), m_program, m_user}
                                               + args);
        [&] { QVERIFY2(p.waitForFinished(60000), qPrintable(account)); }();
        QMap<QString, QString> steps;
        for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype equals = line.indexOf(QStringLiteral(" = "));
            if (equals <= 0)
                continue;
            const QString step = line.left(equals);
            // The message boxes, all of them, under one step.
            steps[step] = step == QLatin1String("box") && steps.contains(step) ? steps[step] + u'|' + line.mid(equals + 3)
                                                                             : line.mid(equals + 3);
        }
        const QByteArray err = p.readAllStandardError();
        if (!err.trimmed().isEmpty() && !err.contains("XDG_RUNTIME_DIR"))
            qWarning("%s: %s", qPrintable(account), err.constData());
        return steps;
    }

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("the room layout needs root: the test makes a teacher's and two learners' accounts");
        for (const char* tool : {"useradd", "userdel", "groupadd", "groupdel", "setpriv"})
            if (QStandardPaths::findExecutable(QLatin1String(tool), {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        // Names no other run on the machine takes.
        m_suffix = QString::number(QRandomGenerator::global()->bounded(100000, 999999));
        m_teachers = QStringLiteral("htt") + m_suffix;
        m_class = QStringLiteral("htc") + m_suffix;
        m_teacher = QStringLiteral("hts") + m_suffix;
        m_a = QStringLiteral("hta") + m_suffix;
        m_b = QStringLiteral("htb") + m_suffix;
        for (const QString& g : {m_teachers, m_class}) {
            QVERIFY(Run(QStringLiteral("groupadd"), {g}));
            m_madeGroups.append(g);
        }
        const QString nologin = QStringLiteral("/usr/sbin/nologin");
        QVERIFY(Run(QStringLiteral("useradd"), {"-M", "-U", "-s", nologin, "-G", m_teachers + u',' + m_class, m_teacher}));
        m_madeUsers.append(m_teacher);
        for (const QString& learner : {m_a, m_b}) {
            QVERIFY(Run(QStringLiteral("useradd"), {"-M", "-U", "-s", nologin, "-G", m_class, learner}));
            m_madeUsers.append(learner);
        }

        // The room: a folder only the class may enter; in it the program's
        // folder (read-only for all) and the user folder, the teacher's,
        // whose new files belong to the teachers' group, in which each file
        // may be renamed or removed by its owner (and the teacher) alone.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ExeGroup | QFile::ExeOther));
        const QString room = m_dir.path() + QStringLiteral("/room/");
        m_program = room + QStringLiteral("program/");
        m_user = room + QStringLiteral("user/");
        QVERIFY(QDir().mkpath(m_program) && QDir().mkpath(m_user));
        QVERIFY(Run(QStringLiteral("chgrp"), {m_class, room}));
        QVERIFY(Run(QStringLiteral("chmod"), {"0750", room}));
        QVERIFY(Run(QStringLiteral("chmod"), {"0755", m_program}));
        QFile install(m_program + QStringLiteral("hotaru-install.ini"));
        QVERIFY(install.open(QIODevice::WriteOnly));
        install.write("[Keys]\r\nContentKey=roomkey\r\nNameKey=roomname\r\n");
        install.close();
        QVERIFY(Run(QStringLiteral("chmod"), {"0644", install.fileName()}));
        QVERIFY(Run(QStringLiteral("chown"), {m_teacher + u':' + m_teachers, m_user}));
        QVERIFY(Run(QStringLiteral("chmod"), {"3773", m_user}));
    }
    void cleanupTestCase()
    {
        for (const QString& u : m_madeUsers)
            Run(QStringLiteral("userdel"), {u});
        for (const QString& g : m_madeGroups)
            Run(QStringLiteral("groupdel"), {g});
    }

    void noLearnerChangesAnothersFilesTheTeachersResetWorks()
    {
        // Each learner registers and keeps a set at their own seat.
        for (const QString& learner : {m_a, m_b}) {
            const QMap<QString, QString> reg = As(learner, {"register", learner, learner.right(4) + "pw"});
            QVERIFY2(reg.value("register") == QStringLiteral("ok"), qPrintable(Said(reg)));
            const QMap<QString, QString> set = As(learner, {"set", learner});
            QCOMPARE(set.value("result"), QStringLiteral("ok"));
            QCOMPARE(set.value("answers"), QStringLiteral("ok"));
        }
        // The teacher gives an assignment.
        const QMap<QString, QString> first = As(m_teacher, {"reset", "nobody", "xxxx"});
        QCOMPARE(first.value("learners"), QStringLiteral("2"));
        QCOMPARE(first.value("assignments"), QStringLiteral("ok"));

        // B's files are B's, readable by the teachers' group, by nobody else.
        const passwd* b = ::getpwnam(qPrintable(m_b));
        const group* teachers = ::getgrnam(qPrintable(m_teachers));
        QVERIFY(b && teachers);
        const QMap<QString, QString> before = Files(m_user);
        int bsFiles = 0;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.value().startsWith(QStringLiteral("%1:%2 ").arg(b->pw_uid).arg(teachers->gr_gid))) {
                ++bsFiles;
                QVERIFY2(it.value().section(u' ', 1, 1).endsWith(QLatin1String("0")), qPrintable(it.key())); // nothing for others
            }
        QCOMPARE(bsFiles, 2); // the user file and the answer history

        // A tries everything against B: every change fails.
        const QMap<QString, QString> attack = As(m_a, {"attack", m_b});
        QVERIFY2(attack.size() == 16 + attack.contains("box"), qPrintable(Said(attack)));
        for (auto it = attack.begin(); it != attack.end(); ++it)
            if (it.key() != QLatin1String("box"))
                QVERIFY2(it.value().startsWith(QLatin1String("refused")), qPrintable(it.key() + ": " + it.value()));
        QMap<QString, QString> after = Files(m_user);
        QCOMPARE(after, before);

        // The teacher resets B's password: it waits beside B's file, which
        // stays B's; B logs on with it, and keeps sets as before.
        const QMap<QString, QString> reset = As(m_teacher, {"reset", m_b, "fresh7"});
        QCOMPARE(reset.value("reset"), QStringLiteral("ok"));
        QCOMPARE(reset.value("way"), QStringLiteral("left"));
        QCOMPARE(As(m_a, {"logon", m_b, "fresh7"}).value("logon").startsWith(QLatin1String("refused")), true);
        const QMap<QString, QString> logon = As(m_b, {"logon", m_b, "fresh7"});
        QCOMPARE(logon.value("logon"), QStringLiteral("ok"));
        QCOMPARE(logon.value("assignments offered"), QStringLiteral("2")); // the two the teacher gave, which B may read
        QCOMPARE(As(m_b, {"logon", m_b, m_b.right(4) + "pw"}).value("logon").startsWith(QLatin1String("refused")), true);
        // A leaves a result "held" for B and answers "kept" for B's history:
        // B's program, which adds held results and kept answers at B's next
        // logon or save, takes none from a file that is not B's.
        const QMap<QString, QString> planted = As(m_a, {"plant", m_b});
        QCOMPARE(planted.value("plant"), QStringLiteral("ok"));
        QCOMPARE(planted.value("plant answers"), QStringLiteral("ok"));
        const QMap<QString, QString> had = As(m_b, {"records", m_b});
        QCOMPARE(As(m_b, {"set", m_b}).value("result"), QStringLiteral("ok"));
        const QMap<QString, QString> has = As(m_b, {"records", m_b});
        QCOMPARE(has.value("count").toInt(), had.value("count").toInt() + 1);
        QCOMPARE(has.value("answers").toInt(), had.value("answers").toInt() + 3);
        after = Files(m_user);
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.value().startsWith(QStringLiteral("%1:").arg(b->pw_uid)))
                QCOMPARE(after.value(it.key()).section(u' ', 0, 1), it.value().section(u' ', 0, 1)); // B's, as before
        // The request is stale now: B's next logon needs B's new password
        // from the user file itself, and A still cannot use it.
        QCOMPARE(As(m_b, {"logon", m_b, "fresh7"}).value("logon"), QStringLiteral("ok"));
        QVERIFY(As(m_a, {"attack", m_b}).value("program: logon with the reset").startsWith(QLatin1String("refused")));
    }
};

QTEST_GUILESS_MAIN(TstClassroomLayout)
#include "tst_classroom_layout.moc"
