#pragma once
// Turns SIGTERM and SIGHUP into a Qt signal on the GUI thread. The signal handler itself only
// writes the signal's number into a pipe (the one thing it may safely do); a socket notifier
// reads it from the event loop. A signal that arrives before the loop runs waits in the pipe.

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

namespace quillon {

class SignalWatcher : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM and SIGHUP while it lives; one watcher per process.
    explicit SignalWatcher(QObject* parent = nullptr);
    // Gives the signals their previous handlers back.
    ~SignalWatcher() override;

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();

    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previousTerm_ {};
    struct sigaction previousHup_ {};
};

}  // namespace quillon
