#pragma once
// The application's error box for errors raised inside a window's handlers: the program shows
// the message and keeps running.

#include <exception>
#include <QString>

class QWidget;

namespace quillon {

// The application's title, the caption of the error box ("Set automatically" until the main
// window names the program).
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The message as the box shows it: a full stop added when it does not already end in one, in the
// window's language where the engine's text has a translation.
QString ErrorBoxText(const std::exception& error);
void ShowErrorBox(QWidget* parent, const std::exception& error);

// Runs a handler's body; an error it raises goes to the error box instead of the event loop.
template <typename Body>
void RunHandler(QWidget* parent, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, error);
    }
}

}  // namespace quillon
