#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quillon {

Translations::Translations(const QLocale& locale) {
    // The catalogues are built into the program; the locale's languages are tried in the user's
    // order of preference ("de-DE", then "de").
    programLoaded_ = program_.load(locale, "quillon", "_", ":/i18n") && QCoreApplication::installTranslator(&program_);
    qtLoaded_ = qt_.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                QCoreApplication::installTranslator(&qt_);
}

Translations::~Translations() {
    if (qtLoaded_) QCoreApplication::removeTranslator(&qt_);
    if (programLoaded_) QCoreApplication::removeTranslator(&program_);
}

}  // namespace quillon
