// Reads arbitrary bytes as an INI file of the self-saving controls, reads the keys of the seeds
// as text and as integers, and writes one key. Whatever the bytes, a value comes back in the
// read buffer's size, the written key reads back as written (up to its line break), and every
// other key reads as it did.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/ScratchFiles.h"
#include "ui/ProfileFile.h"

namespace {

using namespace quillon;

struct Reading {
    QString text;
    int number = 0;
    bool operator==(const Reading&) const = default;
};

const char* const Sections[] = {"Settings", "MyKey", ""};
const char* const Keys[] = {"Text", "Size", "CK_Bold", ""};

std::vector<Reading> ReadAll(const ProfileFile& file) {
    std::vector<Reading> readings;
    for (const char* section : Sections) {
        for (const char* key : Keys) {
            Reading reading{file.ReadString(section, key, QStringLiteral("fallback")), file.ReadInteger(section, key, -7)};
            if (reading.text.size() >= ProfileFile::ReadBufferSize) std::abort();
            readings.push_back(reading);
        }
    }
    return readings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProfileFile file(QString::fromStdString(fuzzing::WriteScratchFile("profile.ini", data, size)));
    const std::vector<Reading> before = ReadAll(file);
    file.WriteString(QStringLiteral("Settings"), QStringLiteral("Written"), QStringLiteral(" first line \r\nsecond line"));
    if (file.ReadString(QStringLiteral("Settings"), QStringLiteral("Written"), QString()) != QStringLiteral("first line"))
        std::abort();
    if (ReadAll(file) != before) std::abort();
    return 0;
}
