#include "gif/GIFList.h"

#include <algorithm>

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"

namespace quillon {

TGIFList::~TGIFList() { Clear(); }

void TGIFList::ReportWarning(std::uint8_t severity, const std::string& message) const {
    if (OwnerImage) OwnerImage->DispatchWarning(this, severity, message);
}

void TGIFList::SaveToStream(Stream& stream) {
    for (TGIFItem* item : Entries) item->SaveToStream(stream);
}

int TGIFList::Add(std::unique_ptr<TGIFItem> item) {
    Entries.push_back(item.release());
    return Count() - 1;
}

void TGIFList::Delete(int index) {
    TGIFItem* item = Item(index);
    Entries.erase(Entries.begin() + index);
    delete item;  // its destructor's Remove finds nothing left to remove
}

void TGIFList::Remove(const TGIFItem* item) {
    const auto found = std::find(Entries.begin(), Entries.end(), item);
    if (found != Entries.end()) Entries.erase(found);
}

void TGIFList::Clear() {
    // Item 0 first, as Delete would, but with the list emptied beforehand: each item's destructor
    // then finds nothing to remove, and clearing stays linear even for a file of many frames.
    std::vector<TGIFItem*> items;
    items.swap(Entries);
    for (TGIFItem* item : items) delete item;
}

TGIFSubImage* TGIFImageList::Frame(int index) const { return static_cast<TGIFSubImage*>(Item(index)); }

TGIFExtension* TGIFExtensionList::Extension(int index) const { return static_cast<TGIFExtension*>(Item(index)); }

}  // namespace quillon
