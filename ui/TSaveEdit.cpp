/*
 * Moves the edit's text to and from the settings store or an INI file. Save and Restore emit their
 * signal first and only then read Options, so a handler can redirect that same call. Both use
 * objectName() as the key, so it has to be set beforehand.
 */
#include "ui/TSaveEdit.h"

#include "ui/ProfileFile.h"
#include "ui/SettingsStore.h"

namespace quillon {

TSaveEdit::TSaveEdit(QWidget* parent) : QLineEdit(parent) {}

void TSaveEdit::Restore() {
    emit OnRestore(this);  // first: the handler may still change Options
    Options.UseRegistry ? RestoreFromRegistry() : RestoreFromIni();
}

void TSaveEdit::Save() {
    emit OnSave(this);
    Options.UseRegistry ? SaveToRegistry() : SaveToIni();
}

void TSaveEdit::RestoreFromRegistry() {
    const QString keyPath = Options.RegistryKeyPath(objectName());
    const std::optional<QString> stored =
        WithUserStore([&](SettingsStore& store) { return store.ReadText(keyPath, objectName()); });
    // A stored empty text still counts as a value and clears the edit. setText emits textChanged
    // but not textEdited, so handlers of the latter do not see a restore.
    if (stored) setText(*stored);
}

void TSaveEdit::SaveToRegistry() {
    const QString keyPath = Options.RegistryKeyPath(objectName());
    WithUserStore([&](SettingsStore& store) { store.WriteText(keyPath, objectName(), text()); });
}

void TSaveEdit::RestoreFromIni() {
    setText(ProfileFile(Options.IniFile).ReadString(Options.IniSection, objectName(), QString()));
}

void TSaveEdit::SaveToIni() { ProfileFile(Options.IniFile).WriteString(Options.IniSection, objectName(), text()); }

}  // namespace quillon
