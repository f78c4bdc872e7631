#pragma once
// The base of every element of a GIF stream, and the version values.

#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Stream.h"

namespace quillon {

class TGIFImage;

enum GIFVersion : std::uint8_t { VersionUnknown = 0, Version87a = 1, Version89a = 2 };

// "87a" or "89a"; empty for VersionUnknown.
const char* VersionSignature(GIFVersion version);

// Every warning of the GIF code carries this severity.
inline constexpr std::uint8_t WarningSeverity = 1;

class TGIFItem : public Persistent {
public:
    explicit TGIFItem(TGIFImage* ownerImage) : OwnerImage(ownerImage) {}

    virtual GIFVersion NeededVersion() const { return Version87a; }
    virtual void ReportWarning(std::uint8_t severity, const std::string& message) const;
    virtual void SaveToStream(Stream& stream) = 0;
    virtual void LoadFromStream(Stream& stream) = 0;

    std::string ClassName() const override { return "TGIFItem"; }

    TGIFImage* const OwnerImage;
};

// Little-endian 16-bit fields of the file-layout blocks.
inline std::uint16_t GetWord(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline void PutWord(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace quillon
