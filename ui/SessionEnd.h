#pragma once
// Keeps the settings when the program is ended from outside rather than by its Close button: the
// desktop session asking programs to save (commitDataRequest), the application quitting, SIGTERM
// and SIGHUP. The preview's private folder goes on those paths too. Nothing here shows a window:
// a session that is ending waits for no one, so a failure is reported on stderr.

#include <QObject>

#include "ui/SignalWatcher.h"

class QGuiApplication;

namespace quillon {

class TMainform;

class SessionEnd : public QObject {
    Q_OBJECT
public:
    SessionEnd(QGuiApplication& application, TMainform& form);

public slots:
    // The session is about to end: store the settings and drop the preview folder now; the
    // program may still go on running.
    void CommitData();
    // Ended from outside: store the settings, clean up and leave the event loop.
    void Terminate();

private:
    void Store();
    void StoreUnlessClosed();

    TMainform& form_;
    SignalWatcher watcher_;
    bool closed_ = false;  // the window's close has stored the settings already
};

}  // namespace quillon
