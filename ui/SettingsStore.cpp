#include "ui/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSet>
#include <cmath>
#include <limits>
#include <utility>

#include "ui/AtomicWrite.h"
#include "ui/SettingsErrors.h"
#include "ui/UiMessages.h"

namespace quillon {

namespace {

// Long enough for another copy of the program to finish its own write.
constexpr int LockWaitMilliseconds = 10000;

struct LoadedStore {
    QJsonObject Keys;
    bool Damaged = false;
};

QSet<QString> damageReported;  // store files this process has reported
std::optional<QString> pendingDamageReport;
SettingsBatch* currentBatch = nullptr;

// The damaged file's bytes beside it, so that the user can still recover what the next save
// replaces; false when the file cannot be read or the copy not written.
bool KeepDamagedCopy(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return WriteFileAtomically(path + QStringLiteral(".damaged"), file.readAll());
}

void NoteDamage(const QString& path) {
    if (damageReported.contains(path)) return;
    damageReported.insert(path);
    const bool copied = KeepDamagedCopy(path);
    pendingDamageReport = uimsg::FormatMessage(copied ? uimsg::DamagedStoreCopied : uimsg::DamagedStore,
                                               QDir::toNativeSeparators(path));
}

// Every key must map to an object of values; the values' own types are checked when read, as
// a value of an unexpected type is an error about that value alone.
bool IsWellFormed(const QJsonDocument& document) {
    if (!document.isObject()) return false;
    const QJsonObject keys = document.object();
    for (auto key = keys.begin(); key != keys.end(); ++key)
        if (!key.value().isObject()) return false;
    return true;
}

LoadedStore LoadStore(const QString& path) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) return {{}, true};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !IsWellFormed(document)) return {{}, true};
    return {document.object(), false};
}

}  // namespace

QString SettingsStore::UserConfigFolder() {
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = !configHome.isEmpty() && QDir::isAbsolutePath(configHome)
                             ? configHome
                             : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quillon");
}

QString SettingsStore::UserStorePath() { return UserConfigFolder() + QStringLiteral("/settings.json"); }

SettingsStore::SettingsStore(QString path) : path_(std::move(path)) {
    LoadedStore loaded = LoadStore(path_);
    if (loaded.Damaged) NoteDamage(path_);
    keys_ = std::move(loaded.Keys);
}

std::optional<QString> SettingsStore::ReadText(const QString& keyPath, const QString& name) const {
    const QJsonObject key = keys_.value(keyPath).toObject();
    if (!key.contains(name)) return std::nullopt;
    const QJsonValue value = key.value(name);
    if (!value.isString()) throw RegistryError(uimsg::FormatMessage(uimsg::InvalidDataType, name));
    QString text = value.toString();
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0) text.truncate(nul);
    return text;
}

std::optional<std::int32_t> SettingsStore::ReadNumber(const QString& keyPath, const QString& name) const {
    const QJsonObject key = keys_.value(keyPath).toObject();
    if (!key.contains(name)) return std::nullopt;
    const QJsonValue value = key.value(name);
    if (!value.isDouble()) throw RegistryError(uimsg::FormatMessage(uimsg::InvalidDataType, name));
    // A 32-bit number may have been written as signed or as unsigned.
    const double number = value.toDouble();
    if (number != std::floor(number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::uint32_t>::max())
        throw RegistryError(uimsg::FormatMessage(uimsg::FailedToGetData, name));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(number)));
}

void SettingsStore::WriteText(const QString& keyPath, const QString& name, const QString& text) {
    Write(keyPath, name, QJsonValue(text));
}

void SettingsStore::WriteNumber(const QString& keyPath, const QString& name, std::int32_t number) {
    Write(keyPath, name, QJsonValue(number));
}

void SettingsStore::Write(const QString& keyPath, const QString& name, const QJsonValue& value) {
    QJsonObject changes;
    changes.insert(keyPath, QJsonObject{{name, value}});
    if (!deferred_) return Store(changes);
    QJsonObject pendingKey = pending_.value(keyPath).toObject();
    pendingKey.insert(name, value);
    pending_.insert(keyPath, pendingKey);
    QJsonObject key = keys_.value(keyPath).toObject();
    key.insert(name, value);
    keys_.insert(keyPath, key);
}

void SettingsStore::Store(const QJsonObject& changes) {
    const auto fail = [&changes] {
        QStringList names;
        for (const QJsonValue& key : changes) names += key.toObject().keys();
        throw RegistryError(uimsg::FormatMessage(uimsg::FailedToSetData, names.join(QStringLiteral("', '"))));
    };
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) fail();  // for the lock file
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMilliseconds)) fail();

    // Start from the file as it is now, so that values other copies wrote meanwhile stay. A
    // damaged file is replaced, as the user's save is what it was kept for; its copy stays.
    LoadedStore loaded = LoadStore(path_);
    if (loaded.Damaged) KeepDamagedCopy(path_);
    QJsonObject keys = std::move(loaded.Keys);
    for (auto change = changes.begin(); change != changes.end(); ++change) {
        QJsonObject key = keys.value(change.key()).toObject();
        const QJsonObject values = change.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value) key.insert(value.key(), value.value());
        keys.insert(change.key(), key);
    }

    if (!WriteFileAtomically(path_, QJsonDocument(keys).toJson(QJsonDocument::Indented))) fail();
    keys_ = std::move(keys);
}

std::optional<QString> SettingsStore::TakeDamageReport() { return std::exchange(pendingDamageReport, std::nullopt); }

}  // namespace quillon

namespace quillon {

SettingsBatch::SettingsBatch(QString path) : store_(std::move(path)) {
    store_.deferred_ = true;
    currentBatch = this;
}

SettingsBatch::~SettingsBatch() {
    if (currentBatch == this) currentBatch = nullptr;
}

SettingsStore* SettingsBatch::Current() { return currentBatch == nullptr ? nullptr : &currentBatch->store_; }

void SettingsBatch::Commit() {
    if (store_.pending_.isEmpty()) return;
    store_.Store(store_.pending_);
    store_.pending_ = QJsonObject();
}

QStringList SettingsBatch::PendingNames() const {
    QStringList names;
    for (const QJsonValue& key : store_.pending_) names += key.toObject().keys();
    return names;
}

}  // namespace quillon
