#pragma once
// Hands an address to the desktop's opener program (xdg-open on PATH), which starts the user's
// browser or mail program. The opener runs in a session of its own and nothing waits for it: it
// may take its time, stay running or crash without stalling or ending this program.

#include <QUrl>

#include <functional>

class QObject;

namespace quillon {

// False when no opener could be started. Otherwise onFailure runs later, from the event loop,
// if the opener reports failure (a non-zero exit) or dies from a signal; nothing runs when it
// succeeds or once owner is gone.
bool OpenWithDesktop(const QUrl& address, QObject* owner, std::function<void()> onFailure);

}  // namespace quillon
