// Opening a folder of many sub-folders in the folder tree: how long the window stays without an
// event-loop turn (the longest stall) while the folder is read in the background, and the time
// until every node is in place and looked into. For comparison, the same folder read at once, as
// setting Directory reads the folders on its way.
//
//   QT_QPA_PLATFORM=offscreen build/bench/ui/folder_tree_read [--folders=N]   (default 100000)
//
// The folders are made once in a temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ui/TDirTree.h"

namespace {

using namespace quillon;

int g_folders = 100000;
std::string g_root;

std::vector<BrowseRoot> Roots() { return {{g_root, DriveType::Fixed, true}}; }

void OpenInTheBackground(benchmark::State& state) {
    for (auto _ : state) {
        TDirTree tree;
        tree.SetFastLoad(true);
        tree.SetRootsProvider(Roots);
        tree.ReadDrives();
        QTreeWidgetItem* root = tree.topLevelItem(0);
        QElapsedTimer total;
        total.start();
        qint64 longestStall = 0;
        QElapsedTimer turn;
        turn.start();
        root->setExpanded(true);  // starts the reading
        longestStall = turn.elapsed();
        while (tree.IsReading()) {
            turn.restart();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            longestStall = std::max(longestStall, turn.elapsed());
        }
        state.SetIterationTime(static_cast<double>(total.elapsed()) / 1000.0);
        state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
        state.counters["nodes"] = root->childCount();
    }
}

void ReadAtOnce(benchmark::State& state) {
    for (auto _ : state) {
        TDirTree tree;
        tree.SetFastLoad(true);
        tree.SetRootsProvider(Roots);
        tree.ReadDrives();
        QElapsedTimer total;
        total.start();
        tree.ReadSubDirs(tree.topLevelItem(0));
        state.SetIterationTime(static_cast<double>(total.elapsed()) / 1000.0);
        state.counters["nodes"] = tree.topLevelItem(0)->childCount();
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--folders=", 10) == 0) g_folders = std::atoi(argv[i] + 10);
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_root = dir.path().toStdString() + "/";
    for (int i = 0; i < g_folders; ++i) std::filesystem::create_directory(g_root + "folder" + std::to_string(i));
    benchmark::RegisterBenchmark("OpenInTheBackground", OpenInTheBackground)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadAtOnce", ReadAtOnce)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
