#include "gif/GIFList.h"

#include "gif/GIFExtension.h"
#include "gif/GIFImage.h"
#include "gif/GIFSubImage.h"

namespace quillon {

template <class TItem>
TGIFList<TItem>::TGIFList(TGIFImage* ownerImage) : OwnerImage(ownerImage) {}

template <class TItem>
TGIFList<TItem>::~TGIFList() {
    Clear();
}

template <class TItem>
void TGIFList<TItem>::ReportWarning(std::uint8_t severity, const std::string& message) const {
    if (OwnerImage) OwnerImage->DispatchWarning(this, severity, message);
}

template <class TItem>
void TGIFList<TItem>::SaveToStream(Stream& stream) {
    for (const std::unique_ptr<TItem>& item : Entries) item->SaveToStream(stream);
}

template <class TItem>
int TGIFList<TItem>::Add(std::unique_ptr<TItem> item) {
    Entries.push_back(std::move(item));
    return Count() - 1;
}

template <class TItem>
void TGIFList<TItem>::Delete(int index) {
    // Out of the list before it is freed: an item's destructor may look at its owner's lists.
    std::unique_ptr<TItem> item = std::move(Entries.at(static_cast<std::size_t>(index)));
    Entries.erase(Entries.begin() + index);
}

template <class TItem>
void TGIFList<TItem>::Clear() {
    // Item 0 first, as Delete would, with the list emptied beforehand for the same reason.
    std::vector<std::unique_ptr<TItem>> items;
    items.swap(Entries);
    for (std::unique_ptr<TItem>& item : items) item.reset();
}

template class TGIFList<TGIFSubImage>;
template class TGIFList<TGIFExtension>;

}  // namespace quillon
