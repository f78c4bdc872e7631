/*
 * Serves a bitmap already in memory through the row-by-row PictureRows interface, owning it and
 * counting rows up from 0. SkipRow is inherited, so a skipped row is still copied, into scratch,
 * which keeps next_ in step.
 */
#include "platform/image/PictureRows.h"

namespace quillon {

namespace {

class DecodedRows final : public PictureRows {
public:
    explicit DecodedRows(std::unique_ptr<Bitmap> bitmap) : bitmap_(std::move(bitmap)) {
        width_ = bitmap_->GetWidth();
        height_ = bitmap_->GetHeight();
    }
    void ReadRow(std::uint32_t* out) override {
        for (int x = 0; x < width_; ++x) out[x] = bitmap_->GetPixel(x, next_);
        ++next_;
    }

private:
    std::unique_ptr<Bitmap> bitmap_;
    int next_ = 0;
};

}  // namespace

std::unique_ptr<PictureRows> BitmapRows(std::unique_ptr<Bitmap> bitmap) {
    return std::make_unique<DecodedRows>(std::move(bitmap));
}

}  // namespace quillon
