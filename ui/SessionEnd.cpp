/*
 * Listens for the signals that end the program and stores the form's settings. The two quitting
 * paths share closed_, so aboutToQuit stores nothing after the form has closed or Terminate has
 * stored.
 */
#include "ui/SessionEnd.h"

#include <QGuiApplication>
#include <cstdio>

#include "ui/Mainform.h"

namespace quillon {

SessionEnd::SessionEnd(QGuiApplication& application, TMainform& form) : form_(form) {
    connect(&application, &QGuiApplication::commitDataRequest, this, &SessionEnd::CommitData);
    connect(&application, &QCoreApplication::aboutToQuit, this, &SessionEnd::StoreUnlessClosed);
    connect(&form, &TMainform::Closed, this, [this] { closed_ = true; });
    connect(&watcher_, &SignalWatcher::Received, this, &SessionEnd::Terminate);
}

void SessionEnd::Store() {
    form_.EndPreviews();
    if (const std::optional<QString> error = form_.StoreSettings())
        std::fprintf(stderr, "quillon: %s\n", error->toLocal8Bit().constData());
}

// Leaves closed_ as it is, so changes made after this are still stored at the quit.
void SessionEnd::CommitData() { Store(); }

void SessionEnd::StoreUnlessClosed() {
    if (closed_) return;
    Store();
    closed_ = true;
}

void SessionEnd::Terminate() {
    StoreUnlessClosed();
    QCoreApplication::exit(0);
}

}  // namespace quillon
