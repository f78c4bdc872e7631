#pragma once
// A logical palette of up to 256 entries. Whoever makes one hands it to the caller, who owns it.

#include <cstdint>
#include <memory>
#include <vector>

namespace quillon {

struct PaletteEntry {
    std::uint8_t Red = 0, Green = 0, Blue = 0, Flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

// Flag of an entry that must keep its own slot when the palette is realised.
constexpr std::uint8_t PaletteNoCollapse = 0x04;

class Palette {
public:
    static constexpr std::size_t MaxEntries = 256;

    // Fails with OutOfResources ("Palette has too many entries") above 256 entries.
    explicit Palette(std::vector<PaletteEntry> entries);

    std::size_t Count() const { return entries_.size(); }
    const PaletteEntry& Entry(std::size_t index) const { return entries_.at(index); }
    // Copies up to count entries from start into out; returns how many were copied.
    std::size_t GetEntries(std::size_t start, std::size_t count, PaletteEntry* out) const;
    const std::vector<PaletteEntry>& Entries() const { return entries_; }

private:
    std::vector<PaletteEntry> entries_;
};

using PaletteHandle = std::unique_ptr<Palette>;

}  // namespace quillon
