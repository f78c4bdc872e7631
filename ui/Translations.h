#pragma once
// The windows in the user's language: the program's own catalogue and Qt's, for its standard
// dialogs (colours, files, message box buttons), installed for as long as the object lives.
// English is the source language and needs no catalogue; a language without one stays English.

#include <QLocale>
#include <QTranslator>

namespace quillon {

class Translations {
public:
    // Needs the application object.
    explicit Translations(const QLocale& locale = QLocale());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // Whether the program's own catalogue was found for the locale.
    bool ProgramCatalogueLoaded() const { return programLoaded_; }

private:
    QTranslator program_;
    QTranslator qt_;
    bool programLoaded_ = false;
    bool qtLoaded_ = false;
};

}  // namespace quillon
