/*
 * Saves and restores the check mark in either the settings store or an INI file, as
 * Options.UseRegistry says once the signal's handlers have run. The object name serves as value
 * name or key, so it must be set before Save or Restore and stay the same between them.
 */
#include "ui/TSaveCheckBox.h"

#include "ui/ProfileFile.h"
#include "ui/SettingsStore.h"

namespace quillon {

TSaveCheckBox::TSaveCheckBox(QWidget* parent) : QCheckBox(parent) {}

TSaveCheckBox::TSaveCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void TSaveCheckBox::Restore() {
    emit OnRestore(this);  // first: the handler may still change Options
    Options.UseRegistry ? RestoreFromRegistry() : RestoreFromIni();
}

void TSaveCheckBox::Save() {
    emit OnSave(this);
    Options.UseRegistry ? SaveToRegistry() : SaveToIni();
}

void TSaveCheckBox::RestoreFromRegistry() {
    const QString keyPath = Options.RegistryKeyPath(objectName());
    const std::optional<std::int32_t> stored =
        WithUserStore([&](SettingsStore& store) { return store.ReadNumber(keyPath, objectName()); });
    // An empty optional means no stored value, which is distinct from a stored 0: only the latter
    // unchecks the box.
    if (stored) SetCheckedAsByClick(*stored != 0);
}

void TSaveCheckBox::SaveToRegistry() {
    const QString keyPath = Options.RegistryKeyPath(objectName());
    WithUserStore([&](SettingsStore& store) { store.WriteNumber(keyPath, objectName(), IsStoredChecked() ? 1 : 0); });
}

void TSaveCheckBox::RestoreFromIni() {
    SetCheckedAsByClick(ProfileFile(Options.IniFile).ReadInteger(Options.IniSection, objectName(), 0) != 0);
}

void TSaveCheckBox::SaveToIni() {
    ProfileFile(Options.IniFile)
        .WriteString(Options.IniSection, objectName(), IsStoredChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSaveCheckBox::SetCheckedAsByClick(bool checked) {
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    // Compares the full state, not isChecked(): a partial box restored from 0 becomes unchecked
    // and emits clicked(false).
    if (checkState() == state) return;
    setCheckState(state);
    // setCheckState does not emit clicked() itself, so it is emitted here, after the new state is
    // in place for handlers to read.
    emit clicked(checked);
}

}  // namespace quillon
