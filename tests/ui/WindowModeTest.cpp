// The program as a user starts it: without arguments and without a display it says so in one
// line and exits; with a display it opens the settings window; command mode never touches the
// settings store.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
