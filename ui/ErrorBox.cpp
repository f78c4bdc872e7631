/*
 * Keeps one title for the whole process and turns an exception's text into a critical message box.
 */
#include "ui/ErrorBox.h"

#include <QMessageBox>

#include "platform/core/FullStop.h"
#include "ui/EngineMessageTexts.h"

namespace quillon {

namespace {

QString& TitleStore() {
    static QString title = "Set automatically";
    return title;
}

}  // namespace

QString ApplicationTitle() { return TitleStore(); }

void SetApplicationTitle(const QString& title) { TitleStore() = title; }

QString ErrorBoxText(const std::exception& error) {
    // The engine text is matched as a prefix, so the added full stop survives in the rest that
    // follows the translation.
    return TranslatedEngineMessage(QString::fromUtf8(WithFullStop(error.what())));
}

void ShowErrorBox(QWidget* parent, const std::exception& error) {
    QMessageBox::critical(parent, ApplicationTitle(), ErrorBoxText(error));
}

}  // namespace quillon
