#pragma once
// The per-user store of settings: named values under key paths (such as
// "Software\Holmvane\Quillon\Settings"), each either text or a 32-bit number, and the two never
// mixed up. It lives in one JSON file, $XDG_CONFIG_HOME/quillon/settings.json (~/.config when
// XDG_CONFIG_HOME is unset or not absolute):
//
//   { "Software\\Holmvane\\Quillon\\Settings": { "SV_Font": "Arial", "CK_Bold": 1 } }
//
// A JSON string is a text value, a JSON integer a number value. Every write re-reads the file
// under a lock and replaces it atomically, so a crash or a full disk leaves the previous file
// whole and two running copies do not lose each other's values.
//
// A file that cannot be read or is damaged is treated as empty, left untouched until the next
// write replaces it, and reported once per process and file through TakeDamageReport. A copy of
// it is kept as settings.json.damaged (the newest damaged file only), taken when the damage is
// first seen and again before a write replaces a damaged file.
//
// A window that stores many values opens a SettingsBatch: the file is read once, and the values
// its controls save are written together in one locked, atomic replacement.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace quillon {

class SettingsStore {
public:
    // The current user's store file, from the environment at the time of the call.
    static QString UserStorePath();
    // The folder of the user's settings files (the store and INI files named without a folder).
    static QString UserConfigFolder();

    // Reads the file now; later changes by others are not seen by this object.
    explicit SettingsStore(QString path = UserStorePath());

    // Absent values give nullopt. A value of the other type is a RegistryError (InvalidDataType);
    // a number that does not fit in 32 bits is a RegistryError (FailedToGetData).
    std::optional<QString> ReadText(const QString& keyPath, const QString& name) const;
    std::optional<std::int32_t> ReadNumber(const QString& keyPath, const QString& name) const;
    // Store one value, keeping every other value of the file as it is now on disk. A failure
    // is a RegistryError (FailedToSetData) and leaves the file as it was.
    void WriteText(const QString& keyPath, const QString& name, const QString& text);
    void WriteNumber(const QString& keyPath, const QString& name, std::int32_t number);

    // The message about the last store file that could not be read (uimsg::DamagedStore), once
    // for each such file this process met; nullopt afterwards and when there was none.
    static std::optional<QString> TakeDamageReport();

    QString Path() const { return path_; }

private:
    friend class SettingsBatch;
    void Write(const QString& keyPath, const QString& name, const QJsonValue& value);
    // Merges changes into the file as it is now on disk, under the lock; a failure is a
    // RegistryError (FailedToSetData) naming every value of changes.
    void Store(const QJsonObject& changes);

    QString path_;
    QJsonObject keys_;
    bool deferred_ = false;   // writes wait in pending_ for SettingsBatch::Commit
    QJsonObject pending_;     // key path -> the values written since the last commit
};

// While one lives, the self-saving controls read the store through its one reading of the file,
// and what they save waits for Commit. Batches do not nest.
class SettingsBatch {
public:
    explicit SettingsBatch(QString path = SettingsStore::UserStorePath());
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

    // Writes every value saved since the batch began (or since the last Commit) at once; nothing
    // to write writes nothing. A failure is a RegistryError naming every one of them.
    void Commit();
    // The names of the values not stored yet (after a failed Commit: the ones it could not store).
    QStringList PendingNames() const;
    SettingsStore& Store() { return store_; }

    // The open batch's store, or null.
    static SettingsStore* Current();

private:
    SettingsStore store_;
};

// Runs use with the open batch's store, or with a fresh reading of the user's store.
template <typename Use>
auto WithUserStore(Use&& use) {
    if (SettingsStore* batch = SettingsBatch::Current()) return use(*batch);
    SettingsStore store;
    return use(store);
}

}  // namespace quillon
