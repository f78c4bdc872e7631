/*
 * Carries SIGTERM and SIGHUP from the handler to the event loop through one pipe shared by the
 * process. WriteSignalNumber puts a byte in, the notifier wakes ReadPipe, and that emits Received
 * for each byte it takes out. The pipe must exist before the handlers are installed, and they are
 * taken out before it is closed.
 */
#include "ui/SignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace quillon {

namespace {

int pipeEnds[2] = {-1, -1};

void WriteSignalNumber(int signalNumber) {
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = savedErrno;
}

void Catch(int signalNumber, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, &previous);
}

}  // namespace

SignalWatcher::SignalWatcher(QObject* parent) : QObject(parent) {
    if (pipeEnds[0] >= 0) throw std::logic_error("one signal watcher per process");
    // Without O_NONBLOCK a full pipe would hang the handler, and ReadPipe's loop would block once
    // the pipe is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create the signal pipe");
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalWatcher::ReadPipe);
    Catch(SIGTERM, previousTerm_);
    Catch(SIGHUP, previousHup_);
}

SignalWatcher::~SignalWatcher() {
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    ::sigaction(SIGHUP, &previousHup_, nullptr);
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void SignalWatcher::ReadPipe() {
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1) emit Received(number);
}

}  // namespace quillon
