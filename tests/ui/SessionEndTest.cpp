// The settings survive an end of the program that is not the Close button: SIGTERM and SIGHUP
// (in the real program, a child process), the desktop session's request to save, and the
// application quitting; the preview's private folder goes on those paths too.

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QComboBox>
#include <csignal>

#include "support/ConfigHome.h"
#include "support/Files.h"
#include "support/PreviewWait.h"
#include "support/Settled.h"
#include "support/TempHome.h"
#include "ui/ProgramWindows.h"
#include "ui/SessionEnd.h"
#include "ui/TSaveCheckBox.h"

using namespace quillon;
using quillon::test::ConfigHome;
using quillon::test::PressPreviewAndWait;
using quillon::test::TempHome;

namespace {

const QString SettingsKey = QStringLiteral("Software\\Holmvane\\Quillon\\Settings");

// The signals a process catches, from /proc (the SigCgt mask).
quint64 CaughtSignals(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

quint64 Bit(int signalNumber) { return quint64{1} << (signalNumber - 1); }

}  // namespace

Q_DECLARE_METATYPE(std::function<void(SessionEnd&)>)

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    // A quit asked for outside the application's loop stays pending and would end every loop a
    // later test starts; running the loop once takes it.
    void cleanup() {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        qApp->exec();
    }

    void ProgramStoresItsSettingsWhenSignalled_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void ProgramStoresItsSettingsWhenSignalled() {
        QFETCH(int, signalNumber);
        QTemporaryDir home;
        const QString store = home.filePath("config/quillon/settings.json");
        // One stored value: the rest appears only when the program stores its settings.
        test::WriteFile(store, R"({"Software\\Holmvane\\Quillon\\Settings": {"SV_Size": "33",
            "SV_Text": "Zeile eins\n\nZeile drei", "SV_Just": "right", "SV_Meth": "Netscape"}})");
        QVERIFY(QDir().mkpath(home.filePath("tmp")));
        QVERIFY(QDir().mkpath(home.filePath("run")));  // Qt's runtime folder, kept apart from TMPDIR
        QVERIFY(QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("TMPDIR", home.filePath("tmp"));
        environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
        program.setProcessEnvironment(environment);
        program.start(QUILLON_PROGRAM, {});
        QVERIFY(program.waitForStarted());
        const quint64 wanted = Bit(SIGTERM) | Bit(SIGHUP);
        QTRY_VERIFY_WITH_TIMEOUT((CaughtSignals(program.processId()) & wanted) == wanted, test::HangMs);

        ::kill(static_cast<pid_t>(program.processId()), signalNumber);
        QVERIFY(program.waitForFinished(test::HangMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QJsonObject stored = test::StoredKey(store, SettingsKey);
        QCOMPARE(stored.value("SV_Size").toString(), QString("33"));
        // What was typed and chosen went through the window and came back.
        QCOMPARE(stored.value("SV_Text").toString(), QString("Zeile eins\n\nZeile drei"));
        QCOMPARE(stored.value("SV_Just").toString(), QString("right"));
        QCOMPARE(stored.value("SV_Meth").toString(), QString("Netscape"));
        QCOMPARE(stored.value("SV_ImageChoice").toString(), QString("false"));
        for (const char* name : {"CK_Buttonize", "CK_Transparent", "SV_Font", "SV_ColF", "ED_ImageName"})
            QVERIFY2(stored.contains(name), name);
        QCOMPARE(QDir(home.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    }

    // The same ends inside this process, after a preview made the private folder.
    void SessionEndsStoreAndClean_data() {
        QTest::addColumn<std::function<void(SessionEnd&)>>("end");
        QTest::addColumn<bool>("keepsRunning");
        QTest::newRow("SIGTERM") << std::function<void(SessionEnd&)>([](SessionEnd&) { ::raise(SIGTERM); }) << false;
        QTest::newRow("SIGHUP") << std::function<void(SessionEnd&)>([](SessionEnd&) { ::raise(SIGHUP); }) << false;
        // The session manager's request cannot be made without a session; its handler is called as
        // the connection would (that the connection exists is checked below).
        QTest::newRow("session asks to save") << std::function<void(SessionEnd&)>([](SessionEnd& end) {
            end.CommitData();
        }) << true;
        QTest::newRow("application quits") << std::function<void(SessionEnd&)>([](SessionEnd&) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            qApp->exec();
        }) << false;
    }

    void SessionEndsStoreAndClean() {
        QFETCH(std::function<void(SessionEnd&)>, end);
        QFETCH(bool, keepsRunning);
        ConfigHome home;
        TempHome temp;
        const QString store = home.Path() + "/quillon/settings.json";
        ProgramWindows windows;
        SessionEnd session(*qApp, windows.Mainform);
        windows.Mainform.Text->setPlainText("Hello\nWorld");
        QTest::mouseClick(windows.Mainform.SpeedButton3, Qt::LeftButton);
        windows.Mainform.ComboBox1->setCurrentIndex(3);  // Monochrome
        windows.Mainform.CK_BackImage->setChecked(true);
        windows.Mainform.CK_BackImage->setChecked(false);
        QVERIFY(PressPreviewAndWait(windows.Mainform));
        QCOMPARE(temp.Entries().size(), 1);  // the private folder
        // With the preview window open the change previews again after a pause; the end comes
        // once that run is over, or the run would make the private folder again after it.
        windows.Mainform.SP_BBord->setValue(7);
        QTRY_VERIFY_WITH_TIMEOUT(test::PreviewsSettled(windows.Mainform), test::HangMs);

        end(session);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(store), test::HangMs);
        const QJsonObject stored = test::StoredKey(store, SettingsKey);
        QCOMPARE(stored.value("SV_BBord").toString(), QString("7"));
        QCOMPARE(stored.value("SV_Text").toString(), QString("Hello\nWorld"));
        QCOMPARE(stored.value("SV_Just").toString(), QString("center"));
        QCOMPARE(stored.value("SV_Meth").toString(), QString("Monochrome"));
        QCOMPARE(stored.value("SV_ImageChoice").toString(), QString("true"));
        QCOMPARE(temp.Entries(), QStringList{});
        if (keepsRunning) {  // and the window goes on working
            QVERIFY(PressPreviewAndWait(windows.Mainform));
            QCOMPARE(temp.Entries().size(), 1);
        }
        // The session's request does reach the handler called above.
        QVERIFY(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, &session, &SessionEnd::CommitData));
    }
};

QTEST_MAIN(SessionEndTest)
#include "SessionEndTest.moc"
