#pragma once
// A single-line edit that stores its text under its object name (the value name or INI key)
// and loads it back. The owner calls Restore after creating it and Save when it closes.

#include <QLineEdit>

#include "ui/TSimpleOptions.h"

namespace quillon {

class TSaveEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TSaveEdit(QWidget* parent = nullptr);

    TSimpleOptions Options;

    // Emits OnRestore, then loads the text. From the store, an absent value leaves the text as
    // it is; from an INI file, a missing key empties it. Errors propagate (SettingsErrors.h).
    void Restore();
    // Emits OnSave, then stores the text unchanged, whether it changed or not.
    void Save();

signals:
    // Emitted before anything is read or written; a handler may still change Options.
    void OnSave(quillon::TSaveEdit* sender);
    void OnRestore(quillon::TSaveEdit* sender);

private:
    void RestoreFromRegistry();
    void SaveToRegistry();
    void RestoreFromIni();
    void SaveToIni();
};

}  // namespace quillon
