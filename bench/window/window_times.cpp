// Times the settings window as a user meets it, on a real display (run it through
// bench/window/measure_window_times.sh, which starts Xvfb):
//
//   window_times startup T0_NS   opens the windows as window mode does and prints the
//                                milliseconds from T0_NS (CLOCK_REALTIME, taken by the caller just
//                                before starting this process) to the settings window's first
//                                paint, and the processor time the process used until then (on a
//                                busy machine the first grows with the load, the second hardly)
//   window_times preview N       presses Preview N times with a one-line text and prints the
//                                milliseconds from each press to the preview window painting the image
//   window_times follow N        with the preview window open, types one character into the text
//                                box N times and prints the milliseconds from each keystroke to the
//                                preview window painting the new picture

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ui/GifPictureView.h"
#include "ui/ProgramWindows.h"

namespace {

long long RealtimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Runs an event loop until watched receives a paint event while ready() holds (a paint of the
// emptied picture before the job ends does not count).
class PaintWaiter : public QObject {
public:
    explicit PaintWaiter(QWidget* watched, std::function<bool()> ready = [] { return true; })
        : ready_(std::move(ready)) {
        watched->installEventFilter(this);
    }
    void Wait() {
        QTimer::singleShot(10000, &loop_, &QEventLoop::quit);
        loop_.exec();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && ready_()) QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        return false;
    }

private:
    std::function<bool()> ready_;
    QEventLoop loop_;
};

int TimeStartup(int argc, char** argv, long long startNs) {
    QApplication application(argc, argv);
    quillon::ProgramWindows windows;
    PaintWaiter painted(&windows.Mainform);
    windows.Mainform.show();
    painted.Wait();
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    std::printf("%.1f %.1f\n", (RealtimeNanoseconds() - startNs) / 1e6, used.tv_sec * 1e3 + used.tv_nsec / 1e6);
    std::fflush(stdout);
    std::_Exit(0);  // only the first paint is measured, not the teardown
}

int TimePreview(int argc, char** argv, int runs) {
    QApplication application(argc, argv);
    QTemporaryDir config;  // the user's settings stay untouched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    quillon::ProgramWindows windows;
    windows.Mainform.show();
    windows.Mainform.Text->setPlainText("Hello, Quillon!");
    quillon::GifPictureView* view = windows.GifForm.GifImage1;
    for (int i = 0; i < runs; ++i) {
        PaintWaiter painted(view, [view] { return view->Picture() != nullptr; });
        QElapsedTimer timer;
        timer.start();
        windows.Mainform.BTN_Preview->click();
        painted.Wait();
        std::printf("%.1f\n", timer.nsecsElapsed() / 1e6);
    }
    return 0;
}

int TimeFollowing(int argc, char** argv, int runs) {
    QApplication application(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    quillon::ProgramWindows windows;
    windows.Mainform.show();
    windows.Mainform.Text->setPlainText("Hello, Quillon");
    {
        PaintWaiter painted(windows.GifForm.GifImage1);
        windows.Mainform.BTN_Preview->click();
        painted.Wait();
    }
    windows.Mainform.activateWindow();
    quillon::GifPictureView* view = windows.GifForm.GifImage1;
    for (int i = 0; i < runs; ++i) {
        const quillon::TGIFImage* shown = view->Picture();
        PaintWaiter painted(view, [view, shown] { return view->Picture() != nullptr && view->Picture() != shown; });
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, i % 2 == 0 ? "!" : "?");
        QApplication::sendEvent(windows.Mainform.Text, &press);
        painted.Wait();
        std::printf("%.1f\n", timer.nsecsElapsed() / 1e6);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "startup") return TimeStartup(1, argv, std::atoll(argv[2]));
    if (mode == "preview") return TimePreview(1, argv, std::atoi(argv[2]));
    if (mode == "follow") return TimeFollowing(1, argv, std::atoi(argv[2]));
    std::fprintf(stderr, "usage: window_times startup T0_NS | preview N | follow N\n");
    return 2;
}
