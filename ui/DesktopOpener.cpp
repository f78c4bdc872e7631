#include "ui/DesktopOpener.h"

#include <QSocketNotifier>

#include <unistd.h>

#include "platform/shell/ChildExit.h"
#include "platform/shell/ProcessStart.h"

namespace quillon {

namespace {

constexpr char OpenerProgram[] = "xdg-open";

// Watches one started opener end, collects it so that it leaves no defunct process entry, and
// reports a failed end; it deletes itself once the opener has ended.
class OpenerWatch : public QObject {
public:
    OpenerWatch(pid_t pid, int exitHandle, QObject* owner, std::function<void()> onFailure)
        : QObject(owner), pid_(pid), exitHandle_(exitHandle), onFailure_(std::move(onFailure)),
          notifier_(exitHandle, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &OpenerWatch::Ended);
    }
    ~OpenerWatch() override { ::close(exitHandle_); }

private:
    void Ended() {
        const ChildEnd end = CollectChild(pid_);
        if (end == ChildEnd::Running) return;
        notifier_.setEnabled(false);
        deleteLater();
        // The failure box runs its own event loop; this watch is finished before it opens.
        if (end == ChildEnd::Failed) onFailure_();
    }

    pid_t pid_;
    int exitHandle_;
    std::function<void()> onFailure_;
    QSocketNotifier notifier_;
};

}  // namespace

bool OpenWithDesktop(const QUrl& address, QObject* owner, std::function<void()> onFailure) {
    const std::string opener = FindOnPath(OpenerProgram);
    if (opener.empty()) return false;
    const ProgramStart start = StartProgram(opener, {address.toString(QUrl::FullyEncoded).toStdString()});
    if (!start.Started()) return false;
    const int exitHandle = OpenExitHandle(start.pid);
    // Without a handle to watch, the opener's end goes unheard; it still cannot harm this program.
    if (exitHandle >= 0) new OpenerWatch(start.pid, exitHandle, owner, std::move(onFailure));
    return true;
}

}  // namespace quillon
