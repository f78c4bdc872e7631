#pragma once
// Owning lists of GIF items: the frames of an image and the extensions of a frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/GIFItem.h"

namespace quillon {

class TGIFSubImage;
class TGIFExtension;

class TGIFList : public Persistent {
public:
    explicit TGIFList(TGIFImage* ownerImage) : OwnerImage(ownerImage) {}
    ~TGIFList() override;

    virtual void ReportWarning(std::uint8_t severity, const std::string& message) const;
    virtual void SaveToStream(Stream& stream);
    virtual void LoadFromStream(Stream& stream, Object* parent) = 0;

    int Count() const { return static_cast<int>(Entries.size()); }
    TGIFItem* Item(int index) const { return Entries.at(static_cast<std::size_t>(index)); }
    // Takes ownership; returns the new item's index.
    int Add(std::unique_ptr<TGIFItem> item);
    // Frees the item at index.
    void Delete(int index);
    // Takes the item out of the list without freeing it; nothing when it is not there.
    void Remove(const TGIFItem* item);
    void Clear();

    std::string ClassName() const override { return "TGIFList"; }

    TGIFImage* const OwnerImage;

protected:
    std::vector<TGIFItem*> Entries;  // owned
};

class TGIFImageList : public TGIFList {
public:
    using TGIFList::TGIFList;
    TGIFSubImage* Frame(int index) const;
    // Every frame in order, reporting progress after each.
    void SaveToStream(Stream& stream) override;
    void LoadFromStream(Stream& stream, Object* parent) override;
    std::string ClassName() const override { return "TGIFImageList"; }
};

class TGIFExtensionList : public TGIFList {
public:
    using TGIFList::TGIFList;
    TGIFExtension* Extension(int index) const;
    void LoadFromStream(Stream& stream, Object* parent) override;
    std::string ClassName() const override { return "TGIFExtensionList"; }
};

}  // namespace quillon
