// The program as a user starts it: without arguments and without a display it says so in one
// line and exits; with a display it opens the settings window; command mode never touches the
// settings store; a Wayland session without Qt's Wayland plugin is sent to XWayland or told
// which package to install.

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "support/Settled.h"
#include "ui/UiMessages.h"
#include "ui/WaylandPlatform.h"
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
    // Whether a Wayland session is served, sent to XWayland, or told to install the plugin, for
    // plugin folders of the test's own.
    void WaylandWithoutItsPlugin_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<QString>("plugin");  // the file in the second of two folders
        QTest::addColumn<int>("start");
        const int qt = int(quillon::PlatformStart::AsQtChooses), xwayland = int(quillon::PlatformStart::XWayland),
                  missing = int(quillon::PlatformStart::NoWaylandPlugin);
        QTest::newRow("Wayland only, plugin there") << "" << true << false << "libqwayland-generic.so" << qt;
        QTest::newRow("Wayland only, the EGL plugin there") << "" << true << false << "libqwayland-egl.so" << qt;
        QTest::newRow("Wayland only, only X's plugin") << "" << true << false << "libqxcb.so" << missing;
        QTest::newRow("Wayland only, no plugins") << "" << true << false << "" << missing;
        QTest::newRow("Wayland and X, only X's plugin") << "" << true << true << "libqxcb.so" << xwayland;
        QTest::newRow("Wayland and X, plugin there") << "" << true << true << "libqwayland-generic.so" << qt;
        QTest::newRow("Wayland asked for by name") << "wayland" << false << true << "libqxcb.so" << missing;
        QTest::newRow("wayland-egl asked for by name") << "wayland-egl" << true << true << "" << missing;
        QTest::newRow("X asked for on Wayland") << "xcb" << true << false << "" << qt;
        QTest::newRow("offscreen asked for") << "offscreen" << true << false << "" << qt;
        QTest::newRow("X only") << "" << false << true << "" << qt;
    }

    void WaylandWithoutItsPlugin() {
        QFETCH(QString, asked);
        QFETCH(bool, wayland);
        QFETCH(bool, x11);
        QFETCH(QString, plugin);
        QFETCH(int, start);
        QTemporaryDir first, second;
        QVERIFY(QFile(first.filePath("libqoffscreen.so")).open(QIODevice::WriteOnly));
        if (!plugin.isEmpty()) QVERIFY(QFile(second.filePath(plugin)).open(QIODevice::WriteOnly));
        const quillon::PlatformRequest request{asked, wayland, x11};
        QCOMPARE(int(quillon::ChoosePlatformStart(request, {first.path(), second.path()})), start);
    }

    // The program itself on a Wayland session whose plugin folder lacks the Wayland plugin: Qt's
    // own folder is covered, in a private mount namespace, by a folder the test fills.
    void WaylandSessionWithoutThePlugin_data() {
        QTest::addColumn<QStringList>("plugins");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("message");
        const QByteArray missing = quillon::uimsg::NoWaylandPlugin, none = quillon::uimsg::NoDisplay;
        const QStringList x11 = {"libqxcb.so", "libqoffscreen.so"};
        QTest::newRow("Wayland only") << x11 << QStringList{"WAYLAND_DISPLAY=nobody-here"} << missing;
        QTest::newRow("Wayland by name") << x11 << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=nobody-here"} << missing;
        // X is tried instead, and nobody serves it either.
        QTest::newRow("Wayland and X") << x11 << QStringList{"WAYLAND_DISPLAY=nobody-here", "DISPLAY=:97"} << none;
        QTest::newRow("the plugin there") << (x11 + QStringList{"libqwayland-generic.so"})
                                          << QStringList{"WAYLAND_DISPLAY=nobody-here"} << none;
    }

    void WaylandSessionWithoutThePlugin() {
        QFETCH(QStringList, plugins);
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, message);
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
        QTemporaryDir folder, runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (const QString& plugin : plugins)
            if (!QFile::copy(qtFolder + "/" + plugin, folder.filePath(plugin))) QSKIP(qPrintable(plugin + " is not installed"));
        QProcess probe;
        probe.start("unshare", {"-rm", "true"});
        if (!probe.waitForFinished(quillon::test::HangMs) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("no private mount namespace here (unshare -rm)");

        QProcessEnvironment variables = WithoutDisplay();
        variables.insert("XDG_RUNTIME_DIR", runtime.path());
        for (const QString& assignment : environment)
            variables.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        QProcess program;
        program.setProcessEnvironment(variables);
        program.start("unshare", {"-rm", "sh", "-c", "mount --bind \"$0\" \"$1\" && exec \"$2\"", folder.path(),
                                  qtFolder, QUILLON_PROGRAM});
        QVERIFY(program.waitForFinished(quillon::test::HangMs));
        QCOMPARE(program.exitCode(), quillon::ExitNoDisplay);
        QCOMPARE(program.readAllStandardError(), message + "\n");
    }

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
