#pragma once
// A check box that stores its check mark under its object name, as the number 1 or 0 (the
// third, partial state counts as not checked), and loads it back. A restore that changes the
// state emits clicked(), as a click by the user would, so that owners enabling dependent
// controls from their click handler see restored states too.

#include <QCheckBox>

#include "ui/TSimpleOptions.h"

namespace quillon {

class TSaveCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TSaveCheckBox(QWidget* parent = nullptr);
    explicit TSaveCheckBox(const QString& text, QWidget* parent = nullptr);

    TSimpleOptions Options;

    // Emits OnRestore, then loads the state. From the store, an absent value leaves the state as
    // it is; from an INI file, a missing key or a text that is not a number clears it; any
    // non-zero number checks it. Errors propagate (SettingsErrors.h).
    void Restore();
    // Emits OnSave, then stores 1 or 0, whether it changed or not.
    void Save();

signals:
    // Emitted before anything is read or written; a handler may still change Options.
    void OnSave(quillon::TSaveCheckBox* sender);
    void OnRestore(quillon::TSaveCheckBox* sender);

private:
    void RestoreFromRegistry();
    void SaveToRegistry();
    void RestoreFromIni();
    void SaveToIni();
    void SetCheckedAsByClick(bool checked);
    bool IsStoredChecked() const { return checkState() == Qt::Checked; }
};

}  // namespace quillon
