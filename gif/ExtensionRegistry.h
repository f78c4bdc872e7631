#pragma once
// The process-wide registries through which the reader picks an extension's class: by label
// byte, and for application extensions by their 11-byte identity. A later registration of
// the same key wins. Each is filled once, on first use, and read-only afterwards, so that
// readers on many threads may share it.

#include <cstdint>
#include <vector>

#include "gif/GIFExtension.h"

namespace quillon {

class TExtensionList {
public:
    void Add(const TGIFExtensionClass& extensionClass, std::uint8_t label);
    // Null when the label is not registered.
    const TGIFExtensionClass* Find(std::uint8_t label) const;

private:
    struct Record {
        const TGIFExtensionClass* Class;
        std::uint8_t Label;
    };
    std::vector<Record> records_;
};

class TAppExtensionList {
public:
    void Add(const TGIFExtensionClass& extensionClass, const TGIFIdentity& identity);
    // Null when no registration has all 11 bytes equal.
    const TGIFExtensionClass* Find(const TGIFIdentity& identity) const;

private:
    struct Record {
        const TGIFExtensionClass* Class;
        TGIFIdentity Identity;
    };
    std::vector<Record> records_;
};

// Made and filled with the standard classes on first use (a thread-safe static).
const TExtensionList& ExtensionRegistry();
const TAppExtensionList& AppExtensionRegistry();

}  // namespace quillon
