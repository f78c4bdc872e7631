/*
 * Maps label bytes and application identities to extension classes through two lists that are
 * searched linearly. Each registry is a function-local static built by a lambda on the first call,
 * and callers get it as a const reference, which lets them call Find but not Add.
 */
#include "gif/ExtensionRegistry.h"

#include <algorithm>

namespace quillon {

void TExtensionList::Add(const TGIFExtensionClass& extensionClass, std::uint8_t label) {
    // Only the address is kept, so the class object must outlive the list.
    records_.push_back({&extensionClass, label});
}

const TGIFExtensionClass* TExtensionList::Find(std::uint8_t label) const {
    // Searching from the back finds the newest record first: of two added under 0xFF, the second
    // is returned.
    const auto found = std::find_if(records_.rbegin(), records_.rend(),
                                    [&](const Record& record) { return record.Label == label; });
    return found == records_.rend() ? nullptr : found->Class;
}

void TAppExtensionList::Add(const TGIFExtensionClass& extensionClass, const TGIFIdentity& identity) {
    records_.push_back({&extensionClass, identity});
}

const TGIFExtensionClass* TAppExtensionList::Find(const TGIFIdentity& identity) const {
    const auto found = std::find_if(records_.rbegin(), records_.rend(),
                                    [&](const Record& record) { return record.Identity == identity; });
    return found == records_.rend() ? nullptr : found->Class;
}

const TExtensionList& ExtensionRegistry() {
    static const TExtensionList registry = [] {
        TExtensionList list;
        list.Add(TGIFPlainTextExtension::Class, 0x01);
        list.Add(TGIFGraphicControlExtension::Class, 0xF9);
        list.Add(TGIFCommentExtension::Class, 0xFE);
        list.Add(TGIFApplicationExtension::Class, 0xFF);
        return list;
    }();
    return registry;
}

const TAppExtensionList& AppExtensionRegistry() {
    static const TAppExtensionList registry = [] {
        TAppExtensionList list;
        list.Add(TGIFAppExtNSLoop::Class, MakeIdentity("NETSCAPE2.0"));
        // Both identities lead to one class, so their sub-blocks are read by the same ReadPayload.
        list.Add(TGIFAppExtNSLoop::Class, MakeIdentity("ANIMEXTS1.0"));
        return list;
    }();
    return registry;
}

}  // namespace quillon
