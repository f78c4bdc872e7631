#pragma once
// Where a self-saving control keeps its value: a key of the settings store or a section of an
// INI file. Each control owns its own.

#include <QString>

namespace quillon {

struct TSimpleOptions {
    // Key path relative to the user's store; a leading backslash is allowed.
    QString RegKey = QStringLiteral("\\Software\\MyCompany\\MyProgram");
    // Appended to RegKey; when empty at the moment of use it becomes the control's name for good.
    QString RegSubKey = QStringLiteral("MyKey");
    QString IniFile = QStringLiteral("My.ini");
    QString IniSection = QStringLiteral("MyKey");
    // true: the settings store; false: the INI file.
    bool UseRegistry = true;

    // RegKey, a backslash and RegSubKey (filled in with controlName first when empty), without
    // a leading backslash and with empty steps dropped.
    QString RegistryKeyPath(const QString& controlName);
};

}  // namespace quillon
