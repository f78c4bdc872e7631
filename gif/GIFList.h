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

// The list owns its items: an item leaves it only by Delete or Clear, which free it.
template <class TItem>
class TGIFList : public Persistent {
public:
    explicit TGIFList(TGIFImage* ownerImage);
    ~TGIFList() override;

    virtual void ReportWarning(std::uint8_t severity, const std::string& message) const;
    virtual void SaveToStream(Stream& stream);

    int Count() const { return static_cast<int>(Entries.size()); }
    TItem* Item(int index) const { return Entries.at(static_cast<std::size_t>(index)).get(); }
    // Takes ownership; returns the new item's index.
    int Add(std::unique_ptr<TItem> item);
    // Frees the item at index.
    void Delete(int index);
    void Clear();

    std::string ClassName() const override { return "TGIFList"; }

    TGIFImage* const OwnerImage;

protected:
    std::vector<std::unique_ptr<TItem>> Entries;
};

class TGIFImageList : public TGIFList<TGIFSubImage> {
public:
    using TGIFList::TGIFList;
    TGIFSubImage* Frame(int index) const { return Item(index); }
    // Every frame in order, reporting progress after each.
    void SaveToStream(Stream& stream) override;
    // Appends the frames that follow in the stream, up to the trailer.
    void LoadFromStream(Stream& stream);
    std::string ClassName() const override { return "TGIFImageList"; }
};

class TGIFExtensionList : public TGIFList<TGIFExtension> {
public:
    using TGIFList::TGIFList;
    TGIFExtension* Extension(int index) const { return Item(index); }
    // Appends the extensions that follow in the stream, made for the frame that owns the list.
    void LoadFromStream(Stream& stream, TGIFSubImage& frame);
    std::string ClassName() const override { return "TGIFExtensionList"; }
};

extern template class TGIFList<TGIFSubImage>;
extern template class TGIFList<TGIFExtension>;

}  // namespace quillon
