#include "ui/ErrorBox.h"

#include <QMessageBox>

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
    QString text = QString::fromUtf8(error.what());
    if (!text.endsWith('.')) text += '.';
    return text;
}

void ShowErrorBox(QWidget* parent, const std::exception& error) {
    QMessageBox::critical(parent, ApplicationTitle(), ErrorBoxText(error));
}

}  // namespace quillon
