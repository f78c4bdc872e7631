// The desktop matches the program's windows with its desktop entry: the Wayland app id is the
// entry's name, the X11 class its StartupWMClass, and the window icon the entry's installed icon
// (the built-in picture where no icon theme has it).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ui/DesktopIdentity.h"

using namespace quillon;

namespace {

const QString DistFolder = QString(QUILLON_UI_TEST_DATA_DIR) + "/../../../dist";

// An icon theme of one icon, as an installed package leaves it in hicolor.
void MakeTheme(const QString& folder) {
    QDir().mkpath(folder + "/quillontest/48x48/apps");
    QFile index(folder + "/quillontest/index.theme");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=quillontest\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QVERIFY(QFile::copy(DistFolder + "/icons/com.holmvane.Quillon-48.png",
                        folder + "/quillontest/48x48/apps/com.holmvane.Quillon.png"));
}

}  // namespace

class DesktopIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void WindowsMatchTheDesktopEntry() {
        QSettings entry(DistFolder + "/com.holmvane.Quillon.desktop", QSettings::IniFormat);
        entry.beginGroup("Desktop Entry");
        QVERIFY(entry.contains("Icon"));
        SetDesktopIdentity(*qApp);
        QCOMPARE(QGuiApplication::desktopFileName() + ".desktop", QString("com.holmvane.Quillon.desktop"));
        QCOMPARE(QCoreApplication::applicationName(), entry.value("StartupWMClass").toString());
        QCOMPARE(QString(DesktopEntryName), entry.value("Icon").toString());
    }

    void WindowIconIsTheInstalledOne_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed in the theme") << true;
        QTest::newRow("no theme has it") << false;
    }

    void WindowIconIsTheInstalledOne() {
        QFETCH(bool, installed);
        QTemporaryDir themes;
        if (installed) MakeTheme(themes.path());
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName("quillontest");
        SetDesktopIdentity(*qApp);
        const QIcon icon = qApp->windowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.name(), installed ? QString(DesktopEntryName) : QString());
    }
};

QTEST_MAIN(DesktopIdentityTest)
#include "DesktopIdentityTest.moc"
