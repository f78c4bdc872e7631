#pragma once
// The dictionary coder of GIF image data (GIF89a appendix F): greedy longest-match LZW with a
// clear code first and whenever the next code to assign would be 4095.

#include <cstdint>
#include <memory>

#include "gif/GIFEncoder.h"
#include "gif/HashTable.h"

namespace quillon {

// LZW coding of one frame. Final, so that the per-pixel loop calls the code steps directly.
class TLZWEncoder final : public TGIFEncoder {
public:
    std::string ClassName() const override { return "TLZWEncoder"; }

protected:
    // Writes the code, then widens the codes once the code just written was the last that the
    // old width could pair with NextCode, or returns to the initial width after a clear code.
    void OutputCode(std::uint16_t code) override {
        PackCode(code);
        if (NextCode > MaxCodeValue || ClearPending) {
            if (ClearPending) {
                ResetCodeWidth();
                ClearPending = false;
            } else {
                GrowCodeWidth();
            }
        }
    }
    void EmitClear() override;
    void CompressPixels() override;

private:
    std::uint16_t PrefixCode = 0;
    std::uint16_t NextCode = 0;
    std::unique_ptr<THashTable> Dictionary;
};

}  // namespace quillon
