// The font list with a thousand families installed: filling it, and opening its drop-down list
// with every visible entry drawn in its own face. Runs on Qt's offscreen platform over a
// generated font set (the Liberation files under a thousand family names), not the machine's.

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/TFontComboBox.h"

namespace {

constexpr int FamilyCount = 1000;
const char* const LiberationFolder = "/usr/share/fonts/truetype/liberation2";

// Links FamilyCount font files into folder and writes a fontconfig file that gives each its own
// family name as fontconfig scans it. Returns the configuration's path.
QString MakeThousandFamilies(const QTemporaryDir& folder) {
    const QStringList sources = QDir(QString::fromLatin1(LiberationFolder)).entryList({QStringLiteral("*.ttf")});
    if (sources.isEmpty()) qFatal("no Liberation fonts in %s", LiberationFolder);
    QString rules;
    for (int i = 0; i < FamilyCount; ++i) {
        const QString link = folder.filePath(QStringLiteral("fonts/f%1.ttf").arg(i, 4, 10, QLatin1Char('0')));
        QDir().mkpath(folder.filePath(QStringLiteral("fonts")));
        QFile::link(QString::fromLatin1(LiberationFolder) + QLatin1Char('/') + sources[i % sources.size()], link);
        rules += QStringLiteral("<match target=\"scan\"><test name=\"file\"><string>%1</string></test>"
                                "<edit name=\"family\" mode=\"assign\" binding=\"same\"><string>Family %2</string></edit></match>\n")
                     .arg(link)
                     .arg(i, 4, 10, QLatin1Char('0'));
    }
    const QString config = folder.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the font configuration");
    file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>%1</dir>\n<cachedir>%2</cachedir>\n%3</fontconfig>\n")
                   .arg(folder.filePath(QStringLiteral("fonts")), folder.filePath(QStringLiteral("cache")), rules)
                   .toUtf8());
    return config;
}

void BM_FillFontList(benchmark::State& state) {
    for (auto _ : state) {
        quillon::TFontComboBox box;
        benchmark::DoNotOptimize(box.count());
    }
    state.counters["families"] = quillon::TFontComboBox().count();
}
BENCHMARK(BM_FillFontList)->Unit(benchmark::kMillisecond);

// A new box each time, so that the faces of the visible entries are loaded anew for it.
void BM_OpenFontList(benchmark::State& state) {
    for (auto _ : state) {
        quillon::TFontComboBox box;
        box.resize(220, 24);
        box.show();
        box.showPopup();
        box.view()->viewport()->repaint();
        box.hidePopup();
    }
}
BENCHMARK(BM_OpenFontList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir folder;
    qputenv("FONTCONFIG_FILE", MakeThousandFamilies(folder).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FcInit();  // scans the generated fonts once, before anything is timed
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
