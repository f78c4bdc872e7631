#pragma once
// GIF colour tables: the header's global table and each frame's local table.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/image/Palette.h"
#include "platform/core/Stream.h"

namespace quillon {

class TGIFHeader;
class TGIFSubImage;
class TGIFImage;

// A colour value: red in bits 0-7, green in 8-15, blue in 16-23.
using TColor = std::uint32_t;

inline constexpr int MaxColors = 256;

struct TUsageCount {
    std::int32_t Count = 0;
    std::int32_t Index = 0;
};
using TUsageTable = std::array<TUsageCount, MaxColors>;
using TIndexMap = std::array<std::uint8_t, MaxColors>;

class TGIFColorMap : public Persistent {
public:
    TGIFColorMap() = default;
    // Freeing a map clears it; the owner's palette goes with it.
    ~TGIFColorMap() override = default;

    virtual void ReportWarning(std::uint8_t severity, const std::string& message) const = 0;
    virtual void CountUse(TUsageTable& pairs) const = 0;
    virtual void RemapPixels(const TIndexMap& map) = 0;
    virtual bool SortByUse() = 0;
    virtual void NotifyChanged() = 0;

    void Clear();
    void GrowTo(int n);
    int FindColor(TColor color) const;
    int Append(TColor color);
    int FindOrAppend(TColor color);
    void RemoveAt(int index);
    TColor ColorAt(int index) const;
    int BitDepth() const;

    // Replaces the map by the palette's entries; a null or empty palette leaves it empty, unannounced.
    void LoadFromPalette(const Palette* palette);
    // Replaces the map by n bitmap colour-table entries of 4 bytes (blue, green, red, reserved).
    void LoadFromColorTable(const std::uint8_t* table, int n);
    // A new palette of the map's colours, each marked no-collapse; null when the map is empty.
    std::unique_ptr<Palette> MakePalette() const;
    void WriteTable(Stream& stream) const;
    void ReadTable(Stream& stream, int n);
    void Assign(const Persistent& source) override;

    int ColorCount() const { return colorCount_; }
    int AllocatedCount() const { return allocatedCount_; }
    bool Sorted() const { return sorted_; }
    // Entry bytes red, green, blue, ColorCount entries long.
    const std::uint8_t* Triples() const { return triples_.get(); }

    std::string ClassName() const override { return "TGIFColorMap"; }

protected:
    // The reordering shared by both kinds of map; true when it ran.
    bool ReorderByUse();

private:
    std::unique_ptr<std::uint8_t[]> triples_;
    int colorCount_ = 0;
    int allocatedCount_ = 0;
    bool sorted_ = false;
};

class TGIFGlobalColorMap final : public TGIFColorMap {
public:
    explicit TGIFGlobalColorMap(TGIFHeader* ownerHeader) : OwnerHeader(ownerHeader) {}
    ~TGIFGlobalColorMap() override;

    void ReportWarning(std::uint8_t severity, const std::string& message) const override;
    void CountUse(TUsageTable& pairs) const override;
    void RemapPixels(const TIndexMap& map) override;
    bool SortByUse() override;
    void NotifyChanged() override;
    std::string ClassName() const override { return "TGIFGlobalColorMap"; }

    TGIFHeader* const OwnerHeader;

private:
    TGIFImage* Image() const;
};

class TGIFLocalColorMap final : public TGIFColorMap {
public:
    explicit TGIFLocalColorMap(TGIFSubImage* ownerFrame) : OwnerFrame(ownerFrame) {}
    ~TGIFLocalColorMap() override;

    void ReportWarning(std::uint8_t severity, const std::string& message) const override;
    void CountUse(TUsageTable& pairs) const override;
    void RemapPixels(const TIndexMap& map) override;
    bool SortByUse() override;
    void NotifyChanged() override;
    std::string ClassName() const override { return "TGIFLocalColorMap"; }

    TGIFSubImage* const OwnerFrame;
};

}  // namespace quillon
