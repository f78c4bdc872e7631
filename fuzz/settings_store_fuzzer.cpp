// Reads arbitrary bytes as the settings store (settings.json), as the settings window does when
// it opens, reads every value the file names as text and as a number, and saves one value, as
// the window does when it closes. Whatever the bytes, a read is a value, nothing, or a
// RegistryError, and saving one value leaves every other value reading as it did.

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/ScratchFiles.h"
#include "ui/SettingsErrors.h"
#include "ui/SettingsStore.h"

namespace {

using namespace quillon;

struct Reading {
    std::optional<QString> text;
    std::optional<std::int32_t> number;
    bool textRefused = false;
    bool numberRefused = false;
    bool operator==(const Reading&) const = default;
};

Reading Read(const SettingsStore& store, const QString& keyPath, const QString& name) {
    Reading reading;
    try {
        reading.text = store.ReadText(keyPath, name);
    } catch (const RegistryError&) {
        reading.textRefused = true;
    }
    try {
        reading.number = store.ReadNumber(keyPath, name);
    } catch (const RegistryError&) {
        reading.numberRefused = true;
    }
    return reading;
}

const QString SavedKey = QStringLiteral("Software\\Holmvane\\Quillon\\Settings");
const QString SavedName = QStringLiteral("SV_Saved");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = QString::fromStdString(fuzzing::WriteScratchFile("settings.json", data, size));
    // The names come from Qt's own reading of the bytes; the store decides what they hold.
    std::vector<std::pair<QString, QString>> names;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QJsonObject keys = document.object();
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        const QJsonObject values = key.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value)
            if (key.key() != SavedKey || value.key() != SavedName) names.emplace_back(key.key(), value.key());
    }

    std::vector<Reading> before;
    {
        SettingsStore store(path);
        for (const auto& [keyPath, name] : names) before.push_back(Read(store, keyPath, name));
        store.WriteText(SavedKey, SavedName, QStringLiteral("saved"));
    }
    SettingsStore::TakeDamageReport();
    const SettingsStore store(path);
    if (store.ReadText(SavedKey, SavedName) != QStringLiteral("saved")) std::abort();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A damaged file is replaced by the saved value alone; it read as empty before, too.
        if (Read(store, names[i].first, names[i].second) != before[i]) std::abort();
    }
    return 0;
}
