// The program as a user starts it: without arguments and without a display it says so in one
// line and exits; with a display it opens the settings window; command mode never touches the
// settings store.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "support/Settled.h"
#include "ui/UiMessages.h"
#include "ui/WindowMode.h"

namespace {

struct Run {
    bool Finished = false;
    int ExitCode = -1;
    QProcess::ExitStatus Status = QProcess::CrashExit;
    QByteArray Stderr;
};

Run RunProgram(const QStringList& arguments, const QProcessEnvironment& environment, int timeoutMs = quillon::test::HangMs) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QUILLON_PROGRAM, arguments);
    Run run;
    run.Finished = program.waitForFinished(timeoutMs);
    if (!run.Finished) {
        program.kill();
        program.waitForFinished();
    }
    run.ExitCode = program.exitCode();
    run.Status = program.exitStatus();
    run.Stderr = program.readAllStandardError();
    return run;
}

// The process has its SIGTERM handler in place (the SigCgt mask of /proc).
bool CatchesSigterm(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    return environment;
}

}  // namespace

class WindowModeTest : public QObject {
    Q_OBJECT

private slots:
    void NoDisplayIsOneLineAndAnExitCode_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::newRow("no display named") << "" << "";
        QTest::newRow("a display nobody serves") << ":97" << "";
        QTest::newRow("a platform plugin that does not exist") << "" << "nosuchplatform";
    }

    void NoDisplayIsOneLineAndAnExitCode() {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QProcessEnvironment environment = WithoutDisplay();
        if (!display.isEmpty()) environment.insert("DISPLAY", display);
        if (!platform.isEmpty()) environment.insert("QT_QPA_PLATFORM", platform);
        const Run run = RunProgram({}, environment);
        QVERIFY(run.Finished);
        QCOMPARE(run.Status, QProcess::NormalExit);
        QCOMPARE(run.ExitCode, quillon::ExitNoDisplay);
        QCOMPARE(run.Stderr, QByteArray(quillon::uimsg::NoDisplay) + "\n");
    }

    // The toolkit's own options open the window, which the toolkit reads (the platform given as
    // an option, not in the environment); a signal then ends it, storing its settings.
    void ToolkitOptionsOpenTheWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
        QTest::newRow("-style, -reverse") << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse"};
        QTest::newRow("-style=") << QStringList{"--platform", "offscreen", "-style=fusion"};
    }

    void ToolkitOptionsOpenTheWindow() {
        QFETCH(QStringList, arguments);
        QTemporaryDir config, run;
        QVERIFY(QFile::setPermissions(run.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcessEnvironment environment = WithoutDisplay();
        environment.insert("XDG_CONFIG_HOME", config.path());
        environment.insert("XDG_RUNTIME_DIR", run.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QUILLON_PROGRAM, arguments);
        QVERIFY(program.waitForStarted());
        const QString store = config.filePath("quillon/settings.json");
        // The window is up once it catches SIGTERM; it then stores the settings on it.
        QTRY_VERIFY_WITH_TIMEOUT(CatchesSigterm(program.processId()), quillon::test::HangMs);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(quillon::test::HangMs));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(QFile::exists(store), program.readAllStandardError().constData());
    }

    // Anything else beside them is no request for the window.
    void ToolkitOptionWithoutItsValueIsUnknown_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no value") << QStringList{"-style"};
        QTest::newRow("the platform with =") << QStringList{"-platform=offscreen"};
        QTest::newRow("an option string beside") << QStringList{"-reverse", "text=Hi"};
    }

    void ToolkitOptionWithoutItsValueIsUnknown() {
        QFETCH(QStringList, arguments);
        const Run run = RunProgram(arguments, WithoutDisplay());
        QVERIFY(run.Finished);
        QCOMPARE(run.ExitCode, 2);
        QVERIFY(run.Stderr.contains(arguments[0].toUtf8()));
    }

    void CommandModeNeverTouchesTheSettingsStore() {
        QTemporaryDir config;
        QTemporaryDir home;
        QTemporaryDir output;
        QTemporaryDir cache;  // the face-match cache is no setting: it may be written, elsewhere
        QProcessEnvironment environment = WithoutDisplay();
        environment.insert("XDG_CONFIG_HOME", config.path());
        environment.insert("XDG_CACHE_HOME", cache.path());
        environment.insert("HOME", home.path());
        // A good request and a wrong one: neither may read or write settings.
        for (const QString& options : {QString("colr='red' text='Hello' outp='%1/a.gif'"),
                                       QString("colr='nocolour' text='Hello' outp='%1/b.gif'")}) {
            const Run run = RunProgram({options.arg(output.path())}, environment);
            QVERIFY(run.Finished);
            QCOMPARE(run.Status, QProcess::NormalExit);
        }
        QCOMPARE(QDir(output.path()).entryList(QDir::Files), (QStringList{"a.gif", "b.gif"}));
        QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }
};

QTEST_MAIN(WindowModeTest)
#include "WindowModeTest.moc"
